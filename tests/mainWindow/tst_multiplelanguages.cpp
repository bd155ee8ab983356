/*
 * Qt Test cases for the static MultipleLanguages API and the standard question buttons. They cover
 * how the territory picks a translation folder and its language list, how territory and language
 * choices are read from and written to QSettings, how `.qm` files are found and named, and how an
 * installed translator changes the Yes/No button texts. The territory and settings are shared
 * across tests, so each test first sets the territory and clears or writes the settings keys it
 * relies on.
 */
#include "multiplelanguages.h"
#include "startup.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

class TestMultipleLanguages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once, before the first test function.
    void initTestCase() { initApplicationResources(); }
    // init and cleanup run around every test function and every data row, so each row gets its own
    // TestEnvironment and files written through it do not carry over.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void shouldListTheTerritoryLanguagesInFileOrder_data();
    void shouldListTheTerritoryLanguagesInFileOrder();
    void shouldStartWithTerritoryZeroAndStoreEveryChange();
    void shouldChooseAndStoreTheDefaultLanguageFile_data();
    void shouldChooseAndStoreTheDefaultLanguageFile();
    void shouldReturnAStoredLanguageFileUnchecked();
    void shouldFindOnlyQmFilesSortedByCaseSensitiveName();
    void shouldGiveEmptyNamesForUnreadableFiles();
    void shouldTranslateTheButtonsOfQuestions_data();
    void shouldTranslateTheButtonsOfQuestions();

private:
    // Holds the environment of the running test only; it is null between tests.
    std::unique_ptr<TestEnvironment> m_env;
};

// Each row gives a territory, the folder every listed file must lie in, and the expected language
// names in file order.
void TestMultipleLanguages::shouldListTheTerritoryLanguagesInFileOrder_data()
{
    QTest::addColumn<int>("territory");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("names");

    const QString china = QStringLiteral(":/translate/China");
    const QString international = QStringLiteral(":/translate/Internationalization");
    const QStringList internationalNames { "عربي", "简体中文", "繁體中文", "English", "Français", "Deutsch", "Ελληνικά",
        "Magyar", "Italiano", "日本語", "한국어", "монгол", "فارسی", "Português", "Русский", "Español", "Svenska",
        "ไทย", "Türkçe", "Tiếng Việt" };
    QTest::newRow("china") << 0 << china << QStringList { "简体中文", "繁體中文" };
    QTest::newRow("international") << 1 << international << internationalNames;
    // A territory of 5 shows that a value other than 0 and 1 also selects the international list.
    QTest::newRow("any other value is international") << 5 << international << internationalNames;
}

void TestMultipleLanguages::shouldListTheTerritoryLanguagesInFileOrder()
{
    QFETCH(int, territory);
    QFETCH(QString, folder);
    QFETCH(QStringList, names);

    MultipleLanguages::setTerritory(territory);

    QCOMPARE(MultipleLanguages::languageNames(), names);
    const QStringList files = MultipleLanguages::qmFiles();
    QCOMPARE(files.size(), names.size());
    // Names and files are parallel by index: file i lies in the folder, and qmFileOf of name i
    // gives back that same file i.
    for (int i = 0; i < files.size(); ++i) {
        QVERIFY2(files.at(i).startsWith(folder + "/"), qPrintable(files.at(i)));
        QCOMPARE(MultipleLanguages::qmFileOf(names.at(i)), files.at(i));
    }
    // An unknown name yields a null QString, not merely an empty one.
    QVERIFY(MultipleLanguages::qmFileOf(QStringLiteral("Klingon")).isNull());
}

void TestMultipleLanguages::shouldStartWithTerritoryZeroAndStoreEveryChange()
{
    // Territory is set to 1 first so that reading 0 afterwards proves the fallback, not a value
    // left from earlier. Removing the EncryptType group leaves no stored territory.
    MultipleLanguages::setTerritory(1);
    QSettings().remove(QStringLiteral("EncryptType"));

    MultipleLanguages::loadTerritory();
    QCOMPARE(MultipleLanguages::territory(), 0);
    QCOMPARE(QSettings().value("EncryptType/Territory").toInt(), 0);
    // Two names means the China list is in use after the fallback.
    QCOMPARE(MultipleLanguages::languageNames().size(), 2);

    MultipleLanguages::setTerritory(1);
    QCOMPARE(QSettings().value("EncryptType/Territory").toInt(), 1);

    // Writing the key directly, then loading, shows loadTerritory takes the stored value over the
    // current one.
    QSettings().setValue("EncryptType/Territory", 0);
    MultipleLanguages::loadTerritory();
    QCOMPARE(MultipleLanguages::territory(), 0);
}

void TestMultipleLanguages::shouldChooseAndStoreTheDefaultLanguageFile_data()
{
    QTest::addColumn<int>("territory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("international: English") << 1 << QStringLiteral(":/translate/Internationalization/en.qm");
    // No built-in file of the China folder is called "中文".
    QTest::newRow("china: none") << 0 << QString();
}

void TestMultipleLanguages::shouldChooseAndStoreTheDefaultLanguageFile()
{
    QFETCH(int, territory);
    QFETCH(QString, expected);

    // "before" is seeded so the test can tell whether choosing a default overwrote languageFile;
    // removing SysLanguage forces currentLanguageFile to choose a default.
    MultipleLanguages::setCurrentLanguageFile(QStringLiteral("before"));
    QSettings().remove(QStringLiteral("SysLanguage"));
    MultipleLanguages::setTerritory(territory);

    const QString file = MultipleLanguages::currentLanguageFile();
    QCOMPARE(file, expected);
    // When no default is found the result is a null string, not an empty one.
    QCOMPARE(file.isNull(), expected.isEmpty());
    if (expected.isEmpty()) {
        // In the China case nothing is stored and languageFile keeps "before".
        QVERIFY(!QSettings().contains(QStringLiteral("SysLanguage/language")));
        QCOMPARE(MultipleLanguages::languageFile(), QStringLiteral("before"));
    } else {
        QCOMPARE(QSettings().value("SysLanguage/language").toString(), expected);
        QCOMPARE(MultipleLanguages::languageFile(), expected);
        QCOMPARE(MultipleLanguages::currentLanguageName(), QStringLiteral("English"));
    }
}

void TestMultipleLanguages::shouldReturnAStoredLanguageFileUnchecked()
{
    MultipleLanguages::setTerritory(1);
    MultipleLanguages::setCurrentLanguageFile(QStringLiteral(":/translate/China/cn_f.qm"));
    QCOMPARE(QSettings().value("SysLanguage/language").toString(), QStringLiteral(":/translate/China/cn_f.qm"));
    // The name is found even though the file lies in the China folder while territory 1 is active.
    QCOMPARE(MultipleLanguages::currentLanguageName(), QStringLiteral("繁體中文"));

    // A path to a missing file is stored and handed back as it is, but it has no language name.
    QSettings().setValue("SysLanguage/language", "/no/such/file.qm");
    QCOMPARE(MultipleLanguages::currentLanguageFile(), QStringLiteral("/no/such/file.qm"));
    QCOMPARE(MultipleLanguages::languageFile(), QStringLiteral("/no/such/file.qm"));
    QCOMPARE(MultipleLanguages::currentLanguageName(), QString());
}

void TestMultipleLanguages::shouldFindOnlyQmFilesSortedByCaseSensitiveName()
{
    QTemporaryDir dir;
    // The files are created empty. notes.txt and the directory named folder.qm must both be left
    // out of the result.
    for (const char *name : { "b.qm", "a.qm", "C.qm", "notes.txt" }) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.qm")));

    const QString p = dir.path();
    // C.qm comes first because an upper-case letter sorts before lower-case ones when case
    // matters; a missing folder yields an empty list.
    QCOMPARE(MultipleLanguages::findQmFiles(p), (QStringList { p + "/C.qm", p + "/a.qm", p + "/b.qm" }));
    QCOMPARE(MultipleLanguages::findQmFiles(p + "/missing"), QStringList());
}

void TestMultipleLanguages::shouldGiveEmptyNamesForUnreadableFiles()
{
    // The file is readable but holds no translation, so it has no flag, just as an empty path has
    // none.
    const QString bogus = m_env->writeFile(QStringLiteral("bogus.qm"), "not a translation");
    QCOMPARE(MultipleLanguages::languageFlagOf(bogus), QString());
    QCOMPARE(MultipleLanguages::languageFlagOf(QString()), QString());
    // A missing file is not replaced by a shorter name beside it ("en.qm") nor by the name plus ".qm".
    QCOMPARE(MultipleLanguages::languageFlagOf(MultipleLanguages::internationalDir + "/en_GB.qm"), QString());
    QCOMPARE(MultipleLanguages::languageFlagOf(MultipleLanguages::internationalDir + "/en"), QString());
}

void TestMultipleLanguages::shouldTranslateTheButtonsOfQuestions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("Simplified Chinese") << ":/translate/Internationalization/cn.qm"
                                        << "是"
                                        << "否";
    QTest::newRow("Traditional Chinese") << ":/translate/Internationalization/cn_f.qm"
                                         << "是"
                                         << "否";
    QTest::newRow("English") << ":/translate/Internationalization/en.qm"
                             << "&Yes"
                             << "&No";
}

// The label list and the resource manager ask before a delete with the standard Yes and No buttons.
void TestMultipleLanguages::shouldTranslateTheButtonsOfQuestions()
{
    QFETCH(QString, file);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QTranslator translator;
    // An empty delimiter string and an empty suffix make load try only the exact path, with no
    // shortened or suffixed variants.
    QVERIFY(translator.load(file, QString(), QStringLiteral(""), QStringLiteral("")));
    // The translator is installed before the box is built, so its buttons are created with this
    // translation.
    QCoreApplication::installTranslator(&translator);

    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Tips"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);

    QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    QCOMPARE(box.button(QMessageBox::No)->text(), no);
    // Removing the translator before the local object is destroyed keeps later rows from running
    // with this translation installed.
    QCoreApplication::removeTranslator(&translator);
}

// QTEST_MAIN creates the application object and runs every private slot above as a test.
QTEST_MAIN(TestMultipleLanguages)
#include "tst_multiplelanguages.moc"
