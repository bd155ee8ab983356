#ifndef TEVRAPRINTCTRL_H
#define TEVRAPRINTCTRL_H

#include "printdatamanager.h"
#include "printgeometry.h"
#include "printparameter.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class GraphicsScene;

// The one print controller: the print parameters, the print state (0 stopped, 1 printing), the print geometry of
// the current label and the once-a-second refresh of its date, shift-code and barcode items. Starting a print
// switches the state and tells the main window; no print data is built or sent. The main window creates it once
// and hands it its scene with setScene(); the print settings pages edit m_param in place.
class TevraPrintCtrl : public QObject
{
    Q_OBJECT

public:
    // Sets the parameters' initial values, loads "PrintSettings" and starts the 1000 ms refresh.
    explicit TevraPrintCtrl(GraphicsScene *scene = nullptr, QObject *parent = nullptr);
    ~TevraPrintCtrl() override;

    // Keeps the scene (not owned) whose items are refreshed and whose print width is measured.
    bool setScene(GraphicsScene *scene);
    GraphicsScene *scene() const { return m_scene; }

    // Emits printStart, then sets the state to printing. Nothing is checked.
    void startPrint();
    // Resets the run counters, emits printStop, then sets the state to stopped.
    void stopPrint();

    // Recomputes the geometry of the scene's label and applies it to the parameters (printSpeed, HMRauto1 and
    // the print distances raised to it); returns the printed columns, 0 when the label cannot be printed with
    // these settings or no scene is set.
    int calcPrintLength();

    // Remaining print count of cartridge 1 to 4 as decimal text, or an empty text.
    QString remainingTimesText(const int &cartridge) const;

    // Refreshes the date/time and shift-code items of the scene and the barcodes built from other items.
    void refreshDynamicItems();

    // A distance in millimetres in pulses with the current encoder settings (see ::mmToPulses).
    int mmToPulses(double mm) const;

    // The settings group "PrintSettings" of the default store, and the per-label file
    // "PrintParaForFile/" + base name + ".ini" of a label file name.
    void loadPrintSettings();
    // Writes the whole group, then the current label's per-label file (none when no label is current or its label
    // file is gone). Each reaches the disk whole or leaves its old file as it was; false when either could not be
    // written.
    bool savePrintSettings();
    bool saveFilePrintSettings(const QString &fileName);
    // Overlays the keys of the label's per-label file, when it exists.
    void loadFilePrintSettings(const QString &fileName);

    bool setLinkedObject(void *object);
    void emitInkValue(int cartridge, int value);
    void setPrintStatus(int status);
    void resetRunCounters();
    uchar oppositeDirection(uchar code) const;
    void findMaxDelayHead();
    // Reloads the external data of bound items, refreshes the dynamic items and recomputes the geometry; false
    // (and m_needRestart 1) when the print width changed.
    bool onlyUpdate();
    // Empties the first or second text buffer (the label's text is not collected).
    void generateText(bool second);
    const QByteArray &textBuffer(bool second) const { return second ? m_textBuffer2 : m_textBuffer; }
    const QTimer &refreshTimer() const { return m_refreshTimer; }

signals:
    void updateScene();
    void printStart();
    void printStop();
    void externSerialportDestroyed();
    void externSerialportOpen();
    void sendBytearrayToSpi(QByteArray data);
    void showInkValue(int cartridge, int value);
    void speedIsToFast();
    void checkStatusColor();
    void detectSmartCardDone();
    void socketRawData(QByteArray data);
    void needRefreshNozzleAndPrintData();
    void saveAllPrintFiles();

private:
    int applyGeometry(const PrintGeometry &geometry);

public:
    int m_needRestart = 0;
    int m_maxDelayHead = 0;
    int m_printStatus = 0; // 0 stopped, 1 printing
    void *m_linkedObject = nullptr;

private:
    GraphicsScene *m_scene = nullptr;

public:
    PrintParameter m_param;
    int m_printWidth = 0; // scene units, 300 per 12.7 mm
    int m_printlength = 0; // printed columns of the last geometry computation
    int m_printColumns = 0;
    int m_pulsesPerColumn = 0; // encoder counts per column (encoder on)
    int m_ticksPerColumn = 0; // column period in 20 ns ticks (encoder off)
    double m_printLengthMm = 0.0;
    quint8 m_repeatCount = 0;
    PrintDataManager m_dataManagers[4];
    QList<quint64> m_restCounts; // per cartridge: count left in the partly used unit
    QList<int> m_unitCounts; // per cartridge: whole units left
    QList<quint64> m_perPrintCounts; // per cartridge: count used by one print

private:
    QTimer m_refreshTimer;
    QByteArray m_textBuffer;
    QByteArray m_textBuffer2;
};

// Reciprocating print: the phase and the prints done in it.
extern bool isForwardPhase;
extern quint8 forwardCount;
extern quint8 reverseCount;

// Remaining prints from whole units (14000000 counts each), the count per print and the rest of the open unit,
// as unsigned decimal text; a null text when units or perPrint is 0.
QString calcRemainingTimes(const int &units, const quint64 &perPrint, const quint64 &rest);
// Counts one print of the current reciprocating phase; false when the phase ends (and the other one begins).
bool reciprocateStep();
void resetReciprocateCounters();
// Direction code of the opposite pass: 0 <-> 1, 2 <-> 3, anything else 1.
uchar oppositeDirection(uchar code);
// Zero bits of data, halved when mode is below 3.
quint64 countZeroBits(const QByteArray &data, const uchar &mode);
// Blocks the thread for more than ms milliseconds; returns the milliseconds passed.
int busyWaitMs(const int &ms);
// Writes value to group "InkRemaining", key "inkRemaining" of the INI file, then runs "sync".
void saveInkRemaining(const QString &iniPath, const uint &value);

#endif // TEVRAPRINTCTRL_H
