#ifndef FUZZENVIRONMENT_H
#define FUZZENVIRONMENT_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one offscreen application and one temporary environment (working folder,
// settings store, device root), made once by LLVMFuzzerInitialize before the first input.
namespace FuzzEnvironment {

// Writes an input into a file of the working folder and returns its path.
QString writeInput(const QString &relative, const uint8_t *data, std::size_t size);
// Closes and deletes the windows an input left behind (messages shown by the code under test).
void settle();

} // namespace FuzzEnvironment

// Reads typed values off the front of a fuzz input; once the input is used up every value is 0 or empty.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, std::size_t size);

    bool empty() const { return m_size == 0; }
    quint8 byte();
    bool boolean();
    qint32 integer(); // often a boundary value (0, -1, 1, the int limits), otherwise four raw bytes
    double number(); // often a boundary value (0, NaN, infinity, huge), otherwise a scaled integer
    QString text(int maxLength);
    QByteArray rest();

private:
    const uint8_t *m_data;
    std::size_t m_size;
};

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);

#endif // FUZZENVIRONMENT_H
