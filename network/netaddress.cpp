#include "netaddress.h"

#include <QSettings>

QString netInterface = QStringLiteral("eth0");
QString localIP = QStringLiteral("192.168.1.100");
QString serverIP = QStringLiteral("192.168.1.10");
QString gateway = QStringLiteral("192.168.1.1");
QString netmask = QStringLiteral("255.255.255.0");
int serverPort = 64032;
int tcpMode = 0;
bool isAutoStart = false;

void loadNetAddress()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("NetAddress"));
    localIP = settings.value(QStringLiteral("localIP")).toString();
    serverIP = settings.value(QStringLiteral("serverIP")).toString();
    serverPort = settings.value(QStringLiteral("serverPort")).toInt();
    tcpMode = settings.value(QStringLiteral("tcpMode")).toInt();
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
    settings.setValue(QStringLiteral("localIP"), localIP);
    settings.setValue(QStringLiteral("serverIP"), serverIP);
    settings.setValue(QStringLiteral("gateway"), gateway);
    settings.setValue(QStringLiteral("netmask"), netmask);
    settings.setValue(QStringLiteral("serverPort"), serverPort);
    settings.setValue(QStringLiteral("tcpMode"), tcpMode);
    settings.setValue(QStringLiteral("isAutoStart"), isAutoStart);
    settings.endGroup();
}
