#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of the process can grow beyond bytes (RLIMIT_FSIZE, with SIGXFSZ ignored): a write past
// the limit is short or fails, as on a disk that is full (bytes 0) or fills during the write. Needs no root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};

#endif // FILESIZELIMIT_H
