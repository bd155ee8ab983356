#ifndef NETADDRESS_H
#define NETADDRESS_H

#include <QString>

// The process-wide network values of the device and the remote-control service, kept in settings group
// "NetAddress", and the commands that apply the interface values. GUI thread only.
extern QString netInterface; // never edited or stored
extern QString localIP;
extern QString serverIP;
extern QString gateway;
extern QString netmask;
extern int serverPort; // 1 to 65535
extern int tcpMode; // 1 server role, anything else client role
extern bool isAutoStart;

// The port used when none (or none in range) is stored.
constexpr int defaultServerPort = 64032;

// Reads "NetAddress" into memory: absent addresses, role and auto start read as empty or 0 or false, an absent
// or out-of-range port as defaultServerPort; "gateway" and "netmask" only when present. Applies nothing to the
// interface.
void loadNetAddress();
// Writes all seven values of "NetAddress".
void saveNetAddress();

// A dotted IPv4 text as the interface tools take it: four fields of 1 to 3 decimal digits from 0 to 255, no
// leading zero (the tools read "010" as octal), single dots, nothing else.
bool isDottedIPv4(const QString &address);

// Each setter stores its value (also one that is not a dotted IPv4 text), then, only for a value that passes
// isDottedIPv4, configures netInterface through the command runner and ignores the result.
// "ifconfig" <interface> <address>
void setLocalIP(const QString &address);
// Stores the server address, and the port when it lies in 1..65535 (else the previous port stays). No command.
void setServerAddress(const QString &address, const int &port);
// "route" "add" "default" "gw" <address>, then, once that route is in, "route" "del" "default" "gw" <previous
// gateway> when that one passed the check and differs (so default routes never stack). Values that failed the
// check, or whose route the tool refused, route nothing in between: the previous gateway is then the last one
// whose route went in.
void setGateway(const QString &address);
// "ifconfig" <interface> "netmask" <mask>
void setNetmask(const QString &mask);

#endif // NETADDRESS_H
