/*
 * Lowers only the soft RLIMIT_FSIZE, which needs no privilege and lets the destructor raise it
 * back; the SIGXFSZ handler is restored with it.
 */
#include "filesizelimit.h"

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = m_previous;
    tight.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &tight);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}
