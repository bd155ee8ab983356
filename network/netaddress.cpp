#include "netaddress.h"

#include "commandrunner.h"
#include "networktrace.h"
#include "settingsstore.h"

#include <QRegularExpression>
#include <QSettings>

#include <limits>

QString netInterface = QStringLiteral("eth0");
QString localIP = QStringLiteral("192.168.1.100");
QString serverIP = QStringLiteral("192.168.1.10");
QString gateway = QStringLiteral("192.168.1.1");
QString netmask = QStringLiteral("255.255.255.0");
int serverPort = defaultServerPort;
int tcpMode = 0;
bool isAutoStart = false;

namespace {

// The gateway whose default route stays in place while the stored gateway has none: it failed the check (an
// operator's typo or a cleared field routes nothing) or the route tool refused it. The next accepted gateway
// replaces that route.
QString keptRoute;

bool isPort(int port)
{
    return port >= 1 && port <= 65535;
}

// An integer key as a number that fits an int, else 0 (absent, not a number, or beyond int: QVariant would wrap
// "4294967376" into 80).
int storedInt(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const qlonglong value = settings.value(key).toLongLong(&ok);
    return ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

bool runInterfaceCommand(const QString &program, const QStringList &arguments)
{
    const CommandRunner::Result result = CommandRunner::instance()->run(program, arguments);
    if (!result.ok())
        qCDebug(lcNetwork) << program << arguments << "failed, exit code" << result.exitCode;
    return result.ok();
}

} // namespace

void loadNetAddress()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("NetAddress"));
    localIP = settings.value(QStringLiteral("localIP")).toString();
    serverIP = settings.value(QStringLiteral("serverIP")).toString();
    const int port = storedInt(settings, QStringLiteral("serverPort"));
    serverPort = isPort(port) ? port : defaultServerPort;
    tcpMode = storedInt(settings, QStringLiteral("tcpMode"));
    isAutoStart = settings.value(QStringLiteral("isAutoStart")).toBool();
    if (settings.contains(QStringLiteral("gateway")))
        gateway = settings.value(QStringLiteral("gateway")).toString();
    if (settings.contains(QStringLiteral("netmask")))
        netmask = settings.value(QStringLiteral("netmask")).toString();
    settings.endGroup();
}

void saveNetAddress()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("NetAddress"));
    SettingsStore::setValue(settings, QStringLiteral("localIP"), localIP);
    SettingsStore::setValue(settings, QStringLiteral("serverIP"), serverIP);
    SettingsStore::setValue(settings, QStringLiteral("gateway"), gateway);
    SettingsStore::setValue(settings, QStringLiteral("netmask"), netmask);
    SettingsStore::setValue(settings, QStringLiteral("serverPort"), serverPort);
    SettingsStore::setValue(settings, QStringLiteral("tcpMode"), tcpMode);
    SettingsStore::setValue(settings, QStringLiteral("isAutoStart"), isAutoStart);
    settings.endGroup();
    SettingsStore::commit(settings);
}

bool isDottedIPv4(const QString &address)
{
    static const QRegularExpression field(QRegularExpression::anchoredPattern(QStringLiteral("0|[1-9][0-9]{0,2}")));
    const QStringList fields = address.split(QLatin1Char('.'));
    if (fields.size() != 4)
        return false;
    for (const QString &text : fields) {
        if (!field.match(text).hasMatch() || text.toInt() > 255)
            return false;
    }
    return true;
}

void setLocalIP(const QString &address)
{
    localIP = address;
    if (isDottedIPv4(address))
        runInterfaceCommand(QStringLiteral("ifconfig"), { netInterface, address });
}

void setServerAddress(const QString &address, const int &port)
{
    serverIP = address;
    if (isPort(port))
        serverPort = port;
}

void setGateway(const QString &address)
{
    const QString previous = !keptRoute.isEmpty() || !isDottedIPv4(gateway) ? keptRoute : gateway;
    gateway = address;
    if (!isDottedIPv4(address)) {
        keptRoute = previous;
        return;
    }
    // The new route goes in before the old one goes: a gateway the tool refuses (outside the subnet) leaves the
    // device its working route. The same gateway again is not deleted: its route is the one just added or kept.
    const bool added = runInterfaceCommand(
        QStringLiteral("route"), { QStringLiteral("add"), QStringLiteral("default"), QStringLiteral("gw"), address });
    if (!added && address != previous) {
        keptRoute = previous;
        return;
    }
    keptRoute.clear();
    if (isDottedIPv4(previous) && previous != address)
        runInterfaceCommand(QStringLiteral("route"),
            { QStringLiteral("del"), QStringLiteral("default"), QStringLiteral("gw"), previous });
}

void setNetmask(const QString &mask)
{
    netmask = mask;
    if (isDottedIPv4(mask))
        runInterfaceCommand(QStringLiteral("ifconfig"), { netInterface, QStringLiteral("netmask"), mask });
}
