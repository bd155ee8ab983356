#ifndef PRINTPARAMETER_H
#define PRINTPARAMETER_H

#include <QString>
#include <QtGlobal>

class QSettings;

// Resolution codes of PrintParameter::dpi: the resolution scaled so that 255 stands for 600 dpi.
enum DpiCode {
    Dpi150 = 63,
    Dpi200 = 85,
    Dpi300 = 127,
    Dpi400 = 170,
    Dpi450 = 191,
    Dpi500 = 223,
    Dpi550 = 234,
    Dpi600 = 255,
    Dpi1200 = 510,
};

// Code of a custom resolution in dots per inch.
int dpiCodeForResolution(double dotsPerInch);

// The value of pi the encoder arithmetic has always used.
constexpr double EncoderPi = 3.1415926;
// Truncates value toward zero into out; false, with out unchanged, when it is not finite or outside the int range.
bool truncateToInt(double value, int &out);

// Direction codes of printDirect and nozzle1Dir .. nozzle4Dir.
enum PrintDirection {
    Forward = 0,
    Reverse = 1,
    Inverse = 2,
    ReverseAndInverse = 3,
};

// Head masks of nozzleNum: heads 1 up to the highest used head.
enum HeadMask {
    OneHeadMask = 1,
    TwoHeadsMask = 3,
    ThreeHeadsMask = 7,
    FourHeadsMask = 15,
};

// Number of heads (1 to 4) a head mask uses, counted up to its highest head; 0 for a mask without a head.
quint8 headCountForMask(quint8 mask);

// The print parameters of the printer. One record lives in the print controller (TevraPrintCtrl::m_param); the
// print settings pages edit it in place. Distances are millimetres (HMR... fields), times milliseconds, the line
// speed metres per minute.
struct PrintParameter
{
    quint8 printHeadActivatedFlag = 3; // activated heads: 1 head 1, 2 head 2, 4 head 3, 8 head 4
    QString baudRate; // kept as read, written back unchanged
    quint8 triggerMode = 3; // 3 auto print, 2 external signal
    quint8 sprayMode = 1; // 1 left, 2 right, 5 high speed, 6 high quality, 7 alternation
    int printSpeed = 17; // column period in 10 us, set by the geometry computation
    bool SyncIsEnable = false; // encoder on, otherwise the line speed counts
    bool isSound = true;
    quint8 printGray = 1;
    quint8 printDirect = Forward;
    int dpi = Dpi600;
    double printPulse = 1.8;
    double printVol = 8.8;
    quint8 nozzleNum = TwoHeadsMask;
    quint8 nozzleCount = 2; // heads used, always set with nozzleNum
    // Head delays in pulses (encoder on) or milliseconds plus one (encoder off).
    int printHead1Delay = 50;
    int printHead2Delay = 50;
    int printHead3Delay = 50;
    int printHead4Delay = 50;
    double HMRhead1PrintDelay = 0.0;
    double HMRhead2PrintDelay = 0.0;
    double HMRhead3PrintDelay = 0.0;
    double HMRhead4PrintDelay = 0.0;
    double HMRauto1 = 50.0; // smallest print distance of the current label: its length + 4
    double HMRautoPrintDelay = 50.0; // auto print: start of one print to the start of the next
    bool isReciprocate = true;
    double forwardDelay = 0.0;
    double reverseDelay = 0.0;
    double forwardInterval = 0.0;
    double reverseInterval = 0.0;
    double HMRdoubleSpraySpace = 4.2;
    bool isNozzleSplice = false;
    bool isAutoJet = false;
    int autojetInterval = 10;
    quint8 autojetQuantity = 5;
    int lowInkLevel = 10;
    double productionLineSpeed = 30.0;
    int encoderDiameter = 50;
    int encoderPPR = 2500;
    bool isRepeatPrint = false;
    quint8 maxRepeatNum = 1;
    int repeatIntervalPulses = 0;
    double HMRrepeatInterval = 0.0;
    bool useUVLamp = false;
    int delayForUVLamp = 1000;
    int durationForUVLamp = 1000;
    bool isSignalShielding = false;
    double HMRsignalShieldingDistance = 0.0;
    bool isPreheated = false;
    bool isTriggerContinuePrint = false;
    quint8 nozzle1Dir = Forward;
    quint8 nozzle2Dir = Forward;
    quint8 nozzle3Dir = Forward;
    quint8 nozzle4Dir = Forward;
};

// Program-wide values stored with the record.
extern quint8 maxForward; // reciprocating print: prints of the forward phase
extern quint8 maxReverse; // reciprocating print: prints of the opposite phase
extern bool showRemainingTimes; // ink displays show remaining print counts
extern bool showInkLevel; // the main window shows its ink bars
void setShowInkLevel(bool show);

// A distance in millimetres in the print engine's unit: encoder pulses (four edges each) with the encoder on,
// milliseconds at the line speed plus one with it off. 0 when the encoder diameter or the line speed is 0 or the
// result does not fit an int.
int mmToPulses(const PrintParameter &param, double mm);

// Reading and writing of the group "PrintSettings" (the caller has entered it). The full set holds 50 keys; the
// per-label set the first 46 (no "showRemainingTimes", "isTriggerContinuePrint", "showInkLevel", "baudRate").
// Reading takes only the keys present; head delays and the repeat interval are converted to pulses with the
// encoder settings in force after the read.
enum class PrintSettingsKeys { All, PerLabel };
void writePrintSettings(QSettings &settings, const PrintParameter &param, PrintSettingsKeys keys);
void readPrintSettings(QSettings &settings, PrintParameter &param, PrintSettingsKeys keys);

// Per-label parameter file of a label file name: "PrintParaForFile/" + its base name + ".ini". Folders in the
// name are dropped; an empty result means the name has no base name and no file belongs to it.
QString perLabelSettingsPath(const QString &labelFileName);

#endif // PRINTPARAMETER_H
