#ifndef NETADDRESS_H
#define NETADDRESS_H

#include <QString>

// The process-wide network values of the device and the remote-control service, kept in settings group
// "NetAddress". GUI thread only.
extern QString netInterface; // never edited or stored
extern QString localIP;
extern QString serverIP;
extern QString gateway;
extern QString netmask;
extern int serverPort;
extern int tcpMode; // 1 server role, anything else client role
extern bool isAutoStart;

// Reads "NetAddress" into memory: absent addresses, port, role and auto start read as empty, 0 or false;
// "gateway" and "netmask" only when present. Applies nothing to the interface.
void loadNetAddress();
// Writes all seven values of "NetAddress".
void saveNetAddress();

#endif // NETADDRESS_H
