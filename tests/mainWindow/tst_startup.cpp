#include "startup.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }

    void shouldChooseTheFontByTheLanguageFile_data();
    void shouldChooseTheFontByTheLanguageFile();
    void shouldStartTheProgramAndStoreTheLanguage();
    void shouldRegisterTheDictionaries();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestStartup::shouldChooseTheFontByTheLanguageFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("families");

    const QString chinese = QStringLiteral("Microsoft YaHei UI,SimHei,KaiTi,Arial,Helvetica");
    const QString korean = QStringLiteral("malgun,Helvetica,Arial,Microsoft YaHei UI,SimHei");
    const QString latin = QStringLiteral("Helvetica,Arial,Microsoft YaHei UI,SimHei,KaiTi");
    QTest::newRow("china cn") << ":/translate/China/cn.qm" << chinese;
    QTest::newRow("international cn_f") << ":/translate/Internationalization/cn_f.qm" << chinese;
    QTest::newRow("korean") << ":/translate/Internationalization/korean.qm" << korean;
    QTest::newRow("japanese") << ":/translate/Internationalization/japanese.qm" << latin;
    QTest::newRow("english") << ":/translate/Internationalization/en.qm" << latin;
    QTest::newRow("upper-case CN is not cn") << "/lang/CN.qm" << latin;
    QTest::newRow("none") << QString() << latin;
}

void TestStartup::shouldChooseTheFontByTheLanguageFile()
{
    QFETCH(QString, file);
    QFETCH(QString, families);

    QCOMPARE(applicationFontFamilies(file), families);
}

void TestStartup::shouldStartTheProgramAndStoreTheLanguage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    for (const char *folder : { "work/Spray", "work/Image", "work/fonts", "work/PrintParaForFile", "config", "device" })
        QVERIFY(root.mkpath(QLatin1String(folder)));
    const QString settingsFile = root.filePath(QStringLiteral("config/QVSettings/TevraSetting.conf"));
    {
        // A territory stored by an earlier run is replaced by 1 at every start.
        QSettings stored(settingsFile, QSettings::IniFormat);
        stored.setValue(QStringLiteral("EncryptType/Territory"), 0);
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TEVRA_DEVICE_ROOT"), root.filePath(QStringLiteral("device")));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(root.filePath(QStringLiteral("work")));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TEST_BINARY_DIR "/TevraPrinter"), QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    QTest::qWait(3000);
    const bool stillRunning = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    const QByteArray output = program.readAll();
    QVERIFY2(stillRunning, output.constData());
    // Qt's own complaints about broken connections, layouts or style sheets count as errors.
    for (const char *complaint : { "QObject::connect", "QLayout", "QWidget::", "Could not parse", "Cannot open" })
        QVERIFY2(!output.contains(complaint), output.constData());

    QVERIFY(QFile::exists(root.filePath(QStringLiteral("work/Spray/log.txt"))));
    // The keyboard's pinyin engine waits for the first Chinese key: start-up does not copy its dictionary.
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("work/pinyin/dict_pinyin.dat"))));
    QSettings stored(settingsFile, QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("EncryptType/Territory")).toInt(), 1);
    QCOMPARE(stored.value(QStringLiteral("SysLanguage/language")).toString(),
        QStringLiteral(":/translate/Internationalization/en.qm"));
}

void TestStartup::shouldRegisterTheDictionaries()
{
    initApplicationResources();
    for (const char *path : { ":/dict/dict_zhuyin.dat", ":/dict/dict_phrases.dat" })
        QVERIFY2(QFile(QLatin1String(path)).size() > 0, path);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
