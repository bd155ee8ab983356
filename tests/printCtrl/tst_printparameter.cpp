/*
 * Checks how TevraPrintCtrl loads, saves and converts its print parameters. The tests cover
 * defaults on an empty store, millimetre-to-pulse conversion, a round trip of fifty keys through
 * the QSettings group PrintSettings, per-label ini files under PrintParaForFile, and the path
 * formed from a label name. Several globals take part besides m_param (curPrintFilePath,
 * maxForward, maxReverse, showRemainingTimes, showInkLevel), so init resets them before every
 * test, and tests set them before constructing or saving. Helpers in the anonymous namespace
 * compare records by their stored text form through writePrintSettings, write raw ini groups and
 * list a file's keys.
 */
#include "curprintfile.h"
#include "printparameter.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QFile>
#include <QScopedPointer>
#include <QSettings>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// These four keys exist only in the main store: AllKeys ends with them, and the per-label files
// must not contain any of them.
const QStringList StoreOnlyKeys = { "showRemainingTimes", "isTriggerContinuePrint", "showInkLevel", "baudRate" };

// The keys of "PrintSettings" in writing order; the first 46 also go to the per-label files. Files on the
// printers use these names, so they are spelled out here rather than taken from the code.
const QStringList AllKeys = { "triggerMode", "sprayMode", "printSpeed", "SyncIsEnable", "printGray", "printDirect",
    "dpi", "maxRepeatNum", "HMRrepeatInterval", "isRepeatPrint", "maxForward", "maxReverse", "forwardDelay",
    "reverseDelay", "forwardInterval", "reverseInterval", "isReciprocate", "printPulse", "printVol", "nozzleNum",
    "printHeadActivatedFlag", "HMRautoPrintDelay", "HMRhead1PrintDelay", "HMRhead2PrintDelay", "HMRhead3PrintDelay",
    "HMRhead4PrintDelay", "isSound", "isNozzleSplice", "nozzle1Dir", "nozzle2Dir", "nozzle3Dir", "nozzle4Dir",
    "HMRdoubleSpraySpace", "isAutoJet", "autojetInterval", "autojetQuantity", "lowInkLevel", "encoderPPR",
    "encoderDiameter", "productionLineSpeed", "useUVLamp", "delayForUVLamp", "durationForUVLamp", "isSignalShielding",
    "HMRsignalShieldingDistance", "isPreheated", "showRemainingTimes", "isTriggerContinuePrint", "showInkLevel",
    "baudRate" };

// Sorts a copy so that key sets compare equal whatever their writing order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Every stored value away from its initial value.
void fillSample(PrintParameter &p)
{
    p.printHeadActivatedFlag = 15;
    p.baudRate = QStringLiteral("115200");
    p.triggerMode = 2;
    p.sprayMode = 7;
    p.printSpeed = 9;
    p.SyncIsEnable = true;
    p.isSound = false;
    p.printGray = 4;
    p.printDirect = ReverseAndInverse;
    p.dpi = Dpi1200;
    p.printPulse = 2.25;
    p.printVol = 9.5;
    p.nozzleNum = FourHeadsMask;
    p.HMRhead1PrintDelay = 1.5;
    p.HMRhead2PrintDelay = 2.5;
    p.HMRhead3PrintDelay = 3.5;
    p.HMRhead4PrintDelay = 4.5;
    p.HMRautoPrintDelay = 80.25;
    p.isReciprocate = false;
    p.forwardDelay = 5.5;
    p.reverseDelay = 6.5;
    p.forwardInterval = 70.5;
    p.reverseInterval = 71.5;
    p.HMRdoubleSpraySpace = 3.3;
    p.isNozzleSplice = true;
    p.isAutoJet = true;
    p.autojetInterval = 20;
    p.autojetQuantity = 9;
    p.lowInkLevel = 15;
    p.productionLineSpeed = 45.0;
    p.encoderDiameter = 60;
    p.encoderPPR = 3000;
    p.isRepeatPrint = true;
    p.maxRepeatNum = 6;
    p.HMRrepeatInterval = 90.5;
    p.useUVLamp = true;
    p.delayForUVLamp = 1500;
    p.durationForUVLamp = 2500;
    p.isSignalShielding = true;
    p.HMRsignalShieldingDistance = 12.5;
    p.isPreheated = true;
    p.isTriggerContinuePrint = true;
    p.nozzle1Dir = Reverse;
    p.nozzle2Dir = Inverse;
    p.nozzle3Dir = ReverseAndInverse;
    p.nozzle4Dir = Reverse;
}

// The stored form of a record, key by key, as the store would hold it.
QVariantMap storedForm(const PrintParameter &p)
{
    // A scratch ini in the working directory, cleared before and after use so that each call
    // starts empty and leaves nothing behind.
    QSettings settings(QStringLiteral("storedForm.ini"), QSettings::IniFormat);
    settings.clear();
    // Every key is written and each value is read back as a string, so two records compare equal
    // exactly when their stored text matches.
    writePrintSettings(settings, p, PrintSettingsKeys::All);
    QVariantMap map;
    for (const QString &key : settings.allKeys())
        map.insert(key, settings.value(key).toString());
    settings.clear();
    return map;
}

// Writes the values into the PrintSettings group; the QSettings destructor flushes them to the
// file before the caller constructs a controller.
void writeIni(const QString &path, const QVariantMap &values)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("PrintSettings"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

// Returns only the direct keys of PrintSettings, ignoring any other group in the file.
QStringList iniKeys(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("PrintSettings"));
    return settings.childKeys();
}

} // namespace

class TestPrintParameter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnvironment);
        // These globals outlive each test, so they are reset here to keep values set by one test
        // from leaking into the next.
        curPrintFilePath.clear();
        maxForward = 1;
        maxReverse = 1;
        showRemainingTimes = false;
        showInkLevel = true;
    }

    void cleanup() { m_env.reset(); }

    // A controller built over the empty store from init must hold these fixed defaults.
    void shouldStartWithDefinedValuesOnAnEmptyStore()
    {
        TevraPrintCtrl ctrl;
        const PrintParameter &p = ctrl.m_param;
        QCOMPARE(p.dpi, 255);
        QCOMPARE(int(p.nozzleNum), 3);
        QCOMPARE(int(p.nozzleCount), 2);
        QCOMPARE(int(p.triggerMode), 3);
        QCOMPARE(int(p.sprayMode), 1);
        QVERIFY(p.isReciprocate);
        QCOMPARE(p.HMRautoPrintDelay, 50.0);
        QCOMPARE(p.printHead1Delay, 50);
        // baudRate must be a null string when nothing is stored, not merely an empty one.
        QVERIFY(p.baudRate.isNull());
        // Values without a stored default stay usable divisors, inside the ranges the pages allow.
        QVERIFY(p.productionLineSpeed >= 1.0 && p.productionLineSpeed <= 99.0);
        QVERIFY(p.encoderDiameter >= 10 && p.encoderDiameter <= 150);
        QVERIFY(p.encoderPPR >= 500 && p.encoderPPR <= 10000);
        QCOMPARE(p.HMRrepeatInterval, 0.0);
        QCOMPARE(p.forwardInterval, 0.0);
        QVERIFY(!p.isNozzleSplice);
        QCOMPARE(int(p.nozzle4Dir), 0);
        QCOMPARE(int(maxForward), 1);
        QVERIFY(showInkLevel);
        QVERIFY(!showRemainingTimes);
        QCOMPARE(ctrl.m_unitCounts, QList<int>({ 0, 0, 0, 0 }));
    }

    void shouldConvertMillimetresToPulses_data()
    {
        QTest::addColumn<bool>("encoder");
        QTest::addColumn<int>("ppr");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("lineSpeed");
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("pulses");

        // SyncIsEnable selects encoder mode, which uses ppr and diameter; otherwise the line speed
        // is used. In encoder mode, 10 mm gives 254 and zero distance gives 0.
        QTest::newRow("encoder, truncated") << true << 1000 << 50 << 30.0 << 10.0 << 254;
        QTest::newRow("encoder, zero distance") << true << 1000 << 50 << 30.0 << 0.0 << 0;
        // In line-speed mode at 30.0, 50 mm gives 101, 12.5 mm gives 26 and 0 mm gives 1, so
        // unlike encoder mode a zero distance does not give zero.
        QTest::newRow("line speed") << false << 1000 << 50 << 30.0 << 50.0 << 101;
        QTest::newRow("line speed, fraction") << false << 1000 << 50 << 30.0 << 12.5 << 26;
        QTest::newRow("line speed, zero distance is one") << false << 1000 << 50 << 30.0 << 0.0 << 1;
        // A zero divisor, a result beyond int, NaN and infinity must each give 0.
        QTest::newRow("zero diameter") << true << 1000 << 0 << 30.0 << 10.0 << 0;
        QTest::newRow("zero line speed") << false << 1000 << 50 << 0.0 << 10.0 << 0;
        QTest::newRow("beyond int") << false << 1000 << 50 << 1.0 << 1e12 << 0;
        QTest::newRow("not a number") << true << 1000 << 50 << 30.0 << std::nan("") << 0;
        QTest::newRow("infinite") << false << 1000 << 50 << 30.0 << std::numeric_limits<double>::infinity() << 0;
    }

    void shouldConvertMillimetresToPulses()
    {
        QFETCH(bool, encoder);
        QFETCH(int, ppr);
        QFETCH(int, diameter);
        QFETCH(double, lineSpeed);
        QFETCH(double, mm);
        QFETCH(int, pulses);
        TevraPrintCtrl ctrl;
        // Only the fields the conversion reads are set; the rest keep their defaults.
        ctrl.m_param.SyncIsEnable = encoder;
        ctrl.m_param.encoderPPR = ppr;
        ctrl.m_param.encoderDiameter = diameter;
        ctrl.m_param.productionLineSpeed = lineSpeed;
        QCOMPARE(ctrl.mmToPulses(mm), pulses);
    }

    void shouldRoundTripAllFiftyKeysThroughTheStore()
    {
        curPrintFilePath = QStringLiteral("Spray/cake.spr");
        TevraPrintCtrl saver;
        fillSample(saver.m_param);
        // These globals are saved alongside m_param. They are changed before saving and reset
        // before loading, which proves that the load restores them.
        maxForward = 3;
        maxReverse = 4;
        showRemainingTimes = true;
        showInkLevel = false;
        saver.savePrintSettings();

        QSettings store;
        store.beginGroup(QStringLiteral("PrintSettings"));
        // All fifty keys are in the group, and Dpi1200 is stored as 510.
        QCOMPARE(store.childKeys().size(), 50);
        QCOMPARE(store.value("dpi").toInt(), 510);
        QCOMPARE(store.value("baudRate").toString(), QStringLiteral("115200"));
        store.endGroup();

        maxForward = maxReverse = 1;
        showRemainingTimes = false;
        showInkLevel = true;
        TevraPrintCtrl loader;
        // Comparing stored forms checks every saved field at once. The inequality below makes sure
        // the sample really differs from a default record, so the equality is not trivial.
        QCOMPARE(storedForm(loader.m_param), storedForm(saver.m_param));
        QVERIFY(storedForm(loader.m_param) != storedForm(PrintParameter()));
        QCOMPARE(int(maxForward), 3);
        QCOMPARE(int(maxReverse), 4);
        QVERIFY(showRemainingTimes);
        QVERIFY(!showInkLevel);
        // Derived values follow the loaded ones: four heads, delays and repeat interval in encoder pulses.
        QCOMPARE(int(loader.m_param.nozzleCount), 4);
        QCOMPARE(loader.m_param.printHead4Delay, loader.mmToPulses(4.5));
        QCOMPARE(loader.m_param.repeatIntervalPulses, loader.mmToPulses(90.5));
    }

    void shouldConvertDistancesWithTheEncoderSettingsJustLoaded()
    {
        // Defaults (line speed) would give 21 pulses for 10 mm; the loaded encoder gives 254.
        writeIni(m_env->settingsFile(),
            { { "HMRrepeatInterval", 10.0 }, { "HMRhead2PrintDelay", 10.0 }, { "SyncIsEnable", true },
                { "encoderPPR", 1000 }, { "encoderDiameter", 50 } });
        // Only five keys are stored. Both 10 mm distances come out at 254, which requires the
        // conversion to run after the encoder keys are loaded, whatever the key order.
        TevraPrintCtrl ctrl;
        QCOMPARE(ctrl.m_param.repeatIntervalPulses, 254);
        QCOMPARE(ctrl.m_param.printHead2Delay, 254);
        QCOMPARE(ctrl.m_param.printHead1Delay, 50); // not stored, not converted
    }

    void shouldKeepTheLowEightBitsAndDeriveTheHeadCount_data()
    {
        QTest::addColumn<int>("storedMask");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("heads");

        QTest::newRow("one head") << 1 << 1 << 1;
        QTest::newRow("three heads") << 7 << 7 << 3;
        QTest::newRow("four heads") << 15 << 15 << 4;
        // 256 + 15 keeps only its low eight bits and loads as mask 15. Mask 0 names no head, so
        // the count stays at its default of 2.
        QTest::newRow("above 255") << 256 + 15 << 15 << 4;
        QTest::newRow("no head keeps the count") << 0 << 0 << 2;
    }

    void shouldKeepTheLowEightBitsAndDeriveTheHeadCount()
    {
        QFETCH(int, storedMask);
        QFETCH(int, mask);
        QFETCH(int, heads);
        // triggerMode 300 is stored alongside to check the same eight-bit cut on another field:
        // 300 & 0xff is 44.
        writeIni(m_env->settingsFile(), { { "nozzleNum", storedMask }, { "triggerMode", 300 } });
        TevraPrintCtrl ctrl;
        QCOMPARE(int(ctrl.m_param.nozzleNum), mask);
        QCOMPARE(int(ctrl.m_param.nozzleCount), heads);
        QCOMPARE(int(ctrl.m_param.triggerMode), 300 & 0xff);
    }

    void shouldWriteFortySixKeysPerLabelAndKeepForeignKeys()
    {
        // The per-label file already holds a foreign key, an old dpi and another group. Saving
        // must overwrite dpi and add the shared keys while leaving the foreign key and the other
        // group untouched.
        const QString ini = m_env->writeFile(
            QStringLiteral("PrintParaForFile/cake.ini"), "[PrintSettings]\nforeignKey=7\ndpi=63\n[Other]\nx=1\n");
        curPrintFilePath = m_env->writeFile(QStringLiteral("Spray/cake.spr"), "{}");
        TevraPrintCtrl ctrl;
        ctrl.m_param.dpi = Dpi1200;
        ctrl.savePrintSettings();

        QStringList keys = iniKeys(ini);
        // removeOne both confirms that the foreign key survived and removes it, so the count
        // covers only the keys that were written.
        QVERIFY(keys.removeOne(QStringLiteral("foreignKey")));
        QCOMPARE(keys.size(), 46);
        for (const QString &key : StoreOnlyKeys)
            QVERIFY2(!keys.contains(key), qPrintable(key));
        QSettings file(ini, QSettings::IniFormat);
        QCOMPARE(file.value("PrintSettings/dpi").toInt(), 510);
        QCOMPARE(file.value("Other/x").toInt(), 1);
    }

    void shouldStoreEveryKeyUnderItsNameAsPlainText()
    {
        curPrintFilePath = QStringLiteral("Spray/cake.spr");
        m_env->writeFile(curPrintFilePath, "{}");
        TevraPrintCtrl ctrl;
        fillSample(ctrl.m_param);
        ctrl.savePrintSettings();

        QSettings store;
        store.beginGroup(QStringLiteral("PrintSettings"));
        QCOMPARE(sorted(store.childKeys()), sorted(AllKeys));
        const QString ini = QStringLiteral("PrintParaForFile/cake.ini");
        // The per-label file must hold exactly the first 46 keys of AllKeys.
        QCOMPARE(sorted(iniKeys(ini)), sorted(AllKeys.mid(0, 46)));

        // Values as plain text lines, 8-bit fields as whole numbers: older files and other tools read them so.
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Each line must match exactly: numbers are written bare, booleans as true or false, and
        // enum fields such as nozzle3Dir as integers.
        for (const char *line :
            { "triggerMode=2", "nozzleNum=15", "nozzle3Dir=3", "maxRepeatNum=6", "dpi=510", "printPulse=2.25",
                "HMRautoPrintDelay=80.25", "isSound=false", "SyncIsEnable=true", "encoderPPR=3000" })
            QVERIFY2(lines.contains(QLatin1String(line)), line);
    }

#ifndef Q_OS_WIN
    // A label from a stick may carry a backslash in its name; it has its own file, not that of the label named
    // after the backslash.
    void shouldKeepTheFileOfALabelNamedLikeAnother()
    {
        // Saving the label line\2 must not touch 2.ini, whose dpi keeps the value stored there,
        // and loading the same label must read Dpi1200 back from its own file.
        const QString other = m_env->writeFile(QStringLiteral("PrintParaForFile/2.ini"), "[PrintSettings]\ndpi=63\n");
        curPrintFilePath = QStringLiteral("Spray/line\\2.spr");
        TevraPrintCtrl ctrl;
        ctrl.m_param.dpi = Dpi1200;
        ctrl.savePrintSettings();

        QCOMPARE(QSettings(other, QSettings::IniFormat).value("PrintSettings/dpi").toInt(), int(Dpi150));
        TevraPrintCtrl loader;
        loader.loadFilePrintSettings(QStringLiteral("line\\2.spr"));
        QCOMPARE(loader.m_param.dpi, int(Dpi1200));
    }
#endif

    void shouldWriteNoPerLabelFileWithoutALabel()
    {
        // curPrintFilePath is empty after init, so saving writes the main store but no file named
        // ".ini".
        TevraPrintCtrl ctrl;
        ctrl.savePrintSettings();
        QVERIFY(!QFile::exists(QStringLiteral("PrintParaForFile/.ini")));
        QVERIFY(QSettings().contains(QStringLiteral("PrintSettings/dpi")));
    }

    void shouldOverlayOnlyTheKeysOfAPerLabelFile()
    {
        // The file sets only dpi, so every other field must keep the sample values already in
        // ctrl.
        m_env->writeFile(QStringLiteral("PrintParaForFile/onlydpi.ini"), "[PrintSettings]\ndpi=510\n");
        TevraPrintCtrl ctrl;
        fillSample(ctrl.m_param);
        ctrl.m_param.dpi = Dpi300;
        // The copy is taken before loading, with only dpi changed to the value the file holds.
        PrintParameter expected = ctrl.m_param;
        expected.dpi = Dpi1200;

        ctrl.loadFilePrintSettings(QStringLiteral("onlydpi.spr"));
        QCOMPARE(storedForm(ctrl.m_param), storedForm(expected));

        // A label without a file keeps what the label before it left.
        ctrl.loadFilePrintSettings(QStringLiteral("nofile.spr"));
        QCOMPARE(storedForm(ctrl.m_param), storedForm(expected));
    }

    void shouldRoundTripAPerLabelFile()
    {
        TevraPrintCtrl saver;
        fillSample(saver.m_param);
        // maxForward changes before the save and is reset before the load, so it must be restored
        // from the per-label file.
        maxForward = 5;
        saver.saveFilePrintSettings(QStringLiteral("a.b.spr"));
        QVERIFY(QFile::exists(QStringLiteral("PrintParaForFile/a.b.ini")));

        maxForward = 1;
        TevraPrintCtrl loader;
        loader.loadFilePrintSettings(QStringLiteral("a.b.spr"));
        PrintParameter expected = saver.m_param;
        // The expected record takes the loader's store-only values, because per-label files do not
        // carry them.
        expected.baudRate = loader.m_param.baudRate; // store-only keys stay
        expected.isTriggerContinuePrint = loader.m_param.isTriggerContinuePrint;
        QCOMPARE(storedForm(loader.m_param), storedForm(expected));
        QCOMPARE(int(maxForward), 5);
    }

    void shouldFormThePerLabelPathFromTheBareBaseName_data()
    {
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("path");

        // The path uses the name up to its last dot under PrintParaForFile, so "a.b.spr" keeps
        // "a.b". Folders are dropped from the name.
        QTest::newRow("label file") << "cake.spr"
                                    << "PrintParaForFile/cake.ini";
        QTest::newRow("two dots") << "a.b.spr"
                                  << "PrintParaForFile/a.b.ini";
        QTest::newRow("no dot") << "cake"
                                << "PrintParaForFile/cake.ini";
        QTest::newRow("folders dropped") << "Spray/sub/cake.spr"
                                         << "PrintParaForFile/cake.ini";
        // Leading ".." parts are dropped along with the folders, so the path stays inside
        // PrintParaForFile.
        QTest::newRow("climbing out") << "../../etc/passwd.spr"
                                      << "PrintParaForFile/passwd.ini";
#ifdef Q_OS_WIN
        QTest::newRow("backslashes") << "..\\..\\x.spr"
                                     << "PrintParaForFile/x.ini";
#else
        // Only "/" separates folders here: a backslash is part of the name.
        QTest::newRow("backslash in the name") << "line\\2.spr"
                                               << "PrintParaForFile/line\\2.ini";
#endif
        // A name with no base part gives an empty path rather than a file named ".ini".
        QTest::newRow("dots only") << "..."
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("extension only") << ".spr"
                                        << "";
        QTest::newRow("folder only") << "Spray/"
                                     << "";
    }

    void shouldFormThePerLabelPathFromTheBareBaseName()
    {
        QFETCH(QString, labelName);
        QFETCH(QString, path);
        QCOMPARE(perLabelSettingsPath(labelName), path);
    }

private:
    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestPrintParameter)
#include "tst_printparameter.moc"
