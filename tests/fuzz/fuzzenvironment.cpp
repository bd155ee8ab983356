#include "fuzzenvironment.h"

#include "mymessagebox.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
QApplication *application = nullptr;
TestEnvironment *environment = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run, like the program's own application object.
    application = new QApplication(*argc, *argv);
    environment = new TestEnvironment;
    // Its folder goes when the run ends, whether the replay returns or the fuzzer exits.
    std::atexit([] {
        delete environment;
        environment = nullptr;
    });
    // The fonts, the style and the message window set up their process-wide caches now, not during the first
    // input, where the fuzzer's leak check would take them for leaks.
    MyMessageBox::showMsg(QStringLiteral("warm-up"), 1);
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.drawText(image.rect(), QStringLiteral("warm-up 0123"));
    painter.end();
    FuzzEnvironment::settle();
    return 0;
}

namespace FuzzEnvironment {

QString writeInput(const QString &relative, const uint8_t *data, std::size_t size)
{
    return environment->writeFile(relative, QByteArray(reinterpret_cast<const char *>(data), int(size)));
}

void settle()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace FuzzEnvironment

FuzzInput::FuzzInput(const uint8_t *data, std::size_t size)
    : m_data(data)
    , m_size(size)
{
}

quint8 FuzzInput::byte()
{
    if (m_size == 0)
        return 0;
    --m_size;
    return *m_data++;
}

bool FuzzInput::boolean()
{
    return byte() & 1;
}

qint32 FuzzInput::integer()
{
    switch (byte() % 8) {
    case 0:
        return 0;
    case 1:
        return -1;
    case 2:
        return std::numeric_limits<qint32>::max();
    case 3:
        return std::numeric_limits<qint32>::min();
    case 4:
        return qint32(byte()) - 128;
    default: {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return qint32(value);
    }
    }
}

double FuzzInput::number()
{
    switch (byte() % 8) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return std::numeric_limits<double>::infinity();
    case 2:
        return -std::numeric_limits<double>::max();
    case 3:
        return 1e12 * (byte() - 128);
    default:
        return integer() / 16.0;
    }
}

QString FuzzInput::text(int maxLength)
{
    // The length byte is taken first: as one call's arguments the size could be read before it, one byte too many.
    const int wanted = byte() % (maxLength + 1);
    const int length = qMin<int>(wanted, int(m_size));
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(m_data), length);
    m_data += length;
    m_size -= std::size_t(length);
    return value;
}

QByteArray FuzzInput::rest()
{
    const QByteArray value(reinterpret_cast<const char *>(m_data), int(m_size));
    m_data += m_size;
    m_size = 0;
    return value;
}
