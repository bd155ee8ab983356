/*
 * Tests the settings store's own INI format against Qt's IniFormat by writing or hand-writing
 * files, reading them through both, and comparing bytes, keys and values. Beyond parity, it checks
 * that serialized values are dropped with a warning, that over-long keys are left out, and that
 * reading neither scans ahead for a section's end nor grows memory with a long section name. Each
 * test function gets a fresh TestEnvironment in init, released in cleanup, and nextFile names
 * files inside it. WarningCounter counts matching Qt warnings through a process-wide handler, and
 * GuardedText traps the first read of a protected page to see how far parsing had got.
 */
#include "accesslevel.h"
#include "inicodec.h"
#include "peakmemory.h"
#include "printparameter.h"
#include "settingsstore.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the warnings that mention a text while it lives.
class WarningCounter
{
public:
    // The text and count are static because the handler is a captureless lambda turned into a
    // plain function pointer, which cannot reach an instance; so only one counter may live at a
    // time, and constructing one resets the count.
    explicit WarningCounter(const QString &text)
    {
        s_text = text;
        s_count = 0;
        // Matching warnings are counted and every message is swallowed, since the previous handler
        // is not called, so nothing is printed while the counter lives.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg && message.contains(s_text))
                ++s_count;
        });
    }
    // Reinstalls whichever handler was active before construction.
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static QString s_text;
    static int s_count;
    QtMessageHandler m_previous;
};
QString WarningCounter::s_text;
int WarningCounter::s_count = 0;

// Text whose second page is unreadable until first touched: the touch is recorded with the number of keys the map held
// then, and the page is opened.
class GuardedText
{
public:
    // Both pages are one contiguous anonymous mapping, so reading past the first page lands in the
    // second. The map is kept only by address and must outlive the object. Only one GuardedText
    // may exist at a time, because the fault handler finds it through a static pointer.
    GuardedText(const QByteArray &firstPage, const QByteArray &secondPage, const QSettings::SettingsMap &map)
        : m_pageSize(size_t(sysconf(_SC_PAGESIZE)))
    {
        m_pages = static_cast<char *>(
            mmap(nullptr, 2 * m_pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // Each page filled with line ends: blank lines, which the reader skips.
        memset(m_pages, '\n', 2 * m_pageSize);
        // Each text is cut to one page. A shorter first text leaves trailing newlines, so the
        // reader crosses into the second page only after those blank lines. Example: with a
        // 4096-byte page and the 27-byte first text used below, bytes 27 to 4095 stay '\n'.
        memcpy(m_pages, firstPage.constData(), size_t(qMin<qsizetype>(firstPage.size(), qsizetype(m_pageSize))));
        memcpy(m_pages + m_pageSize, secondPage.constData(),
            size_t(qMin<qsizetype>(secondPage.size(), qsizetype(m_pageSize))));
        // Protection comes after the copy, because writing the second text needs the page
        // writable.
        mprotect(m_pages + m_pageSize, m_pageSize, PROT_NONE);
        s_guarded = this;
        s_map = &map;
        struct sigaction action = {};
        action.sa_sigaction = &GuardedText::touched;
        action.sa_flags = SA_SIGINFO;
        // The old SIGSEGV action is saved so the destructor can put it back.
        sigaction(SIGSEGV, &action, &m_previous);
    }
    ~GuardedText()
    {
        sigaction(SIGSEGV, &m_previous, nullptr);
        munmap(m_pages, 2 * m_pageSize);
        s_guarded = nullptr;
    }
    // Views the mapping without copying, so a reader walks the real pages and trips the guard. It
    // is valid only while the object lives.
    QByteArray text() const { return QByteArray::fromRawData(m_pages, int(2 * m_pageSize)); }
    // The keys read when the second page was first touched; -1 while it was not.
    int keysAtTouch() const { return m_keysAtTouch; }

private:
    // A fault outside the second page, or with no guarded text, aborts the run. Otherwise it
    // records how many keys the map held, then makes the page readable. When the handler returns
    // the faulting read is retried and succeeds, and later reads do not fault again.
    static void touched(int, siginfo_t *info, void *)
    {
        GuardedText *self = s_guarded;
        char *at = static_cast<char *>(info->si_addr);
        if (!self || at < self->m_pages + self->m_pageSize || at >= self->m_pages + 2 * self->m_pageSize)
            abort();
        self->m_keysAtTouch = s_map->size();
        mprotect(self->m_pages + self->m_pageSize, self->m_pageSize, PROT_READ);
    }

    static GuardedText *s_guarded;
    static const QSettings::SettingsMap *s_map;
    size_t m_pageSize;
    char *m_pages = nullptr;
    int m_keysAtTouch = -1;
    struct sigaction m_previous = {};
};
GuardedText *GuardedText::s_guarded = nullptr;
const QSettings::SettingsMap *GuardedText::s_map = nullptr;

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    // Not reset between tests or data rows, so each nextFile call gives a new name, settings1.ini,
    // then settings2.ini, and so on.
    int m_file = 0;

    QString nextFile() { return m_env->filePath(QStringLiteral("settings%1.ini").arg(++m_file)); }

private slots:
    void init() { m_env.reset(new TestEnvironment); }
    void cleanup() { m_env.reset(); }

    // Later tests reach the store file through a default QSettings, so that default must use the
    // store's format and file.
    void shouldKeepTheStoreInItsFileAndFormat()
    {
        QSettings settings;
        QCOMPARE(settings.format(), SettingsStore::format());
        QVERIFY(settings.fileName().endsWith(QLatin1String("/QVSettings/TevraSetting.conf")));
    }

    // Qt's own INI writer and reader are the reference: the same text for the same values, and the same values
    // read back from that text.
    void shouldWriteAndReadExactlyLikeQt_data()
    {
        // The key column covers groups, escaping and non-ASCII keys as well as plain ones.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // Appended so the value carries an embedded nul with text after it.
        const QChar nul(0);
        QTest::newRow("plain text") << "Group/key" << QVariant(QStringLiteral("hello"));
        QTest::newRow("outer blanks") << "Group/key" << QVariant(QStringLiteral("  lead and trail  "));
        QTest::newRow("specials") << "Group/key" << QVariant(QStringLiteral("a;b,c=d\"e\\f"));
        QTest::newRow("controls and nul")
            << "Group/key" << QVariant(QStringLiteral("t\tn\nr\r") + nul + QStringLiteral("after"));
        // The literal is split so that "abc" is not read as more hex digits of the escape. The row
        // checks an escape followed by characters that look like hex digits.
        QTest::newRow("digit after escape") << "Group/key"
                                            << QVariant(QStringLiteral("\x01"
                                                                       "abc9"));
        QTest::newRow("non-ASCII") << "Group/key" << QVariant(QStringLiteral("中文 ü € 😀"));
        // A text starting with "@" must round-trip as text, not be taken for a serialized value.
        QTest::newRow("leading @") << "Group/key" << QVariant(QStringLiteral("@Variant(looks like one)"));
        QTest::newRow("int") << "Group/key" << QVariant(42);
        QTest::newRow("negative") << "Group/key" << QVariant(-7);
        QTest::newRow("double") << "Group/key" << QVariant(2.5);
        QTest::newRow("tiny double") << "Group/key" << QVariant(1e-300);
        QTest::newRow("bool") << "Group/key" << QVariant(true);
        QTest::newRow("list") << "Group/key" << QVariant(QStringList { "a", " b c ", "", "d,e", "@f" });
        QTest::newRow("empty list") << "Group/key" << QVariant(QStringList());
        QTest::newRow("one-element list") << "Group/key" << QVariant(QStringList { "x" });
        QTest::newRow("variant list") << "Group/key" << QVariant(QVariantList { 1, "two", QRect(1, 2, 3, 4) });
        QTest::newRow("bytes") << "Group/key" << QVariant(QByteArray("\x00\x01\xff abc,;", 10));
        QTest::newRow("rect") << "Group/key" << QVariant(QRect(-1, 2, 30, 40));
        QTest::newRow("size") << "Group/key" << QVariant(QSize(640, 480));
        QTest::newRow("point") << "Group/key" << QVariant(QPoint(-5, 6));
        QTest::newRow("invalid") << "Group/key" << QVariant();
        QTest::newRow("no group") << "key" << QVariant(QStringLiteral("general"));
        QTest::newRow("group named General") << "General/key" << QVariant(1);
        QTest::newRow("escaped key") << "a b/c%d=e;f" << QVariant(1);
        QTest::newRow("deep key") << "a/b/c" << QVariant(1);
        QTest::newRow("non-ASCII key") << "组/键" << QVariant(1);
    }
    // Each format writes the same three keys to its own file. The bytes are compared, then Qt's
    // file is read through both formats, so read parity is checked apart from write parity.
    void shouldWriteAndReadExactlyLikeQt()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const QString qtFile = nextFile();
        const QString ourFile = nextFile();
        for (const auto &[path, format] :
            { std::make_pair(qtFile, QSettings::IniFormat), std::make_pair(ourFile, SettingsStore::format()) }) {
            QSettings settings(path, format);
            // Keys before and after the tested one put ordering and the ungrouped section into the
            // byte comparison.
            settings.setValue(QStringLiteral("Other/first"), 1);
            settings.setValue(key, value);
            settings.setValue(QStringLiteral("zzz"), QStringLiteral("last"));
            QVERIFY(SettingsStore::commit(settings));
        }
        QCOMPARE(readFile(ourFile), readFile(qtFile));

        const QVariant byQt = QSettings(qtFile, QSettings::IniFormat).value(key);
        const QVariant byUs = QSettings(qtFile, SettingsStore::format()).value(key);
        QCOMPARE(byUs, byQt);
        QCOMPARE(
            QSettings(qtFile, SettingsStore::format()).allKeys(), QSettings(qtFile, QSettings::IniFormat).allKeys());
    }

    // Texts that Qt writes differently or not at all, read as Qt reads them.
    void shouldReadHandWrittenTextLikeQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("comments and blanks") << QByteArray("; note\n\n[G]\n  a = 1 ; tail\n;b=2\nc=\"x;y\"\n");
        QTest::newRow("continued line") << QByteArray("[G]\na=one\\\ntwo\nb=\"multi\nline\"\n");
        QTest::newRow("CR LF") << QByteArray("[G]\r\na=1\r\nb=two words\r\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[G]\na=\xC3\xBC\n");
        QTest::newRow("Latin-1 bytes") << QByteArray("[G]\na=\xFC\n");
        QTest::newRow("long escapes") << QByteArray("[G]\na=\\x123456789abcdef\nb=\\01234567\nc=\\q\\x\n");
        QTest::newRow("broken section") << QByteArray("[G\na=1\n[%General]\nb=2\n[general]\nc=3\n");
        QTest::newRow("odd geometry") << QByteArray("[G]\na=@Rect(1 2)\nb=@Size(1 2 3)\nc=@Point(a b)\nd=@@x\n");
        QTest::newRow("no equals") << QByteArray("[G]\njunk\na=1\n=2\n");
    }
    void shouldReadHandWrittenTextLikeQt()
    {
        QFETCH(QByteArray, text);
        const QString path = nextFile();
        // writeFile takes a name inside the environment, so the directory part of the nextFile
        // path is stripped.
        m_env->writeFile(QFileInfo(path).fileName(), text);
        QSettings ours(path, SettingsStore::format());
        QSettings qt(path, QSettings::IniFormat);
        // Keys are compared first, so a key seen by only one reader fails before the values are
        // checked.
        QCOMPARE(ours.allKeys(), qt.allKeys());
        for (const QString &key : qt.allKeys())
            QCOMPARE(ours.value(key), qt.value(key));
    }

    // The 37-byte parameter file that made Qt's parser throw, and the same line in the store: the key reads as
    // absent, the rest as before, nothing is replaced by defaults, one warning per dropped key.
    void shouldDropSerializedValuesAndReadTheRest()
    {
        // The length is passed explicitly because the literal holds nul bytes, which would end a
        // plain C-string; the next check confirms all 37 bytes are kept.
        const QByteArray reproducer("[PrintSettings]\ndpi=@Variant(\0\0\0\ti18)", 37);
        QCOMPARE(reproducer.size(), 37);
        // The key after the broken line checks that reading goes on past it.
        m_env->writeFile(QStringLiteral("PrintParaForFile/cake.ini"), reproducer + "\nsprayMode=5\n");
        // Config holds a serialized value that must be dropped. Level2 is a quoted text that only
        // contains similar characters and must be kept whole.
        const QByteArray store = QByteArrayLiteral("[AccessLevel]\nEdit=2\nConfig=@Variant(\0\0\0\ti18)\n"
                                                   "[LevelPasswd]\nLevel1=stored\nLevel2=\"a, @DateTime(\\0\\0)\"\n");
        {
            // Raw bytes go straight into the default store file, bypassing QSettings, so the
            // reader sees them unchanged. The braces close the file before anything reads it.
            QFile file(QSettings().fileName());
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(store);
        }

        // Two warnings are expected: dpi in the parameter file and Config in the store.
        WarningCounter warnings(QStringLiteral("serialized"));
        TevraPrintCtrl ctrl;
        ctrl.loadFilePrintSettings(QStringLiteral("cake.spr"));
        QCOMPARE(ctrl.m_param.dpi, int(Dpi600));
        QCOMPARE(int(ctrl.m_param.sprayMode), 5);

        loadAccessLevels();
        QCOMPARE(editLevel, 2);
        QCOMPARE(configLevel, 0);
        QCOMPARE(level1Passwd, QStringLiteral("stored"));
        QCOMPARE(level2Passwd, QStringLiteral("a, @DateTime(\0\0)")); // quoted: one text, not a list
        QCOMPARE(warnings.count(), 2);

        // Reading changes no file; the next write keeps every key that was read.
        QCOMPARE(
            readFile(m_env->filePath(QStringLiteral("PrintParaForFile/cake.ini"))), reproducer + "\nsprayMode=5\n");
        // A commit after reading must write back the kept keys and leave out the dropped
        // serialized one.
        QSettings settings;
        settings.setValue(QStringLiteral("AccessLevel/USB"), 1);
        QVERIFY(SettingsStore::commit(settings));
        const QByteArray written = readFile(settings.fileName());
        QVERIFY(written.contains("Edit=2"));
        QVERIFY(written.contains("Level1=stored"));
        QVERIFY(!written.contains("Variant"));
    }

    // A section line without its "]" is read from the line alone: looking on through the rest of the text for every
    // such line cost the square of the text's size (a 500 KB parameter file of "[" lines took 31 s to read). The text
    // after the line is first touched when the next lines are read, after the key before it is in.
    void shouldLookForASectionsEndInItsLineOnly()
    {
        // The map is handed to GuardedText before reading, so the fault handler can count the keys
        // already parsed.
        QSettings::SettingsMap map;
        GuardedText text(QByteArray("[PrintSettings\nsprayMode=5\n"), QByteArray("[G]\ndpi=1]\n"), map);
        IniCodec::read(text.text(), map);
        // One key at the touch means sprayMode was stored before any byte of the second page was
        // read. So the unclosed "[PrintSettings" line was settled without looking ahead.
        QCOMPARE(text.keysAtTouch(), 1);
        QCOMPARE(map.value(QStringLiteral("PrintSettings/sprayMode")), QVariant(QStringLiteral("5")));
        // The "]" ending dpi's line belongs to the value and does not close an earlier section.
        QCOMPARE(map.value(QStringLiteral("G/dpi")), QVariant(QStringLiteral("1]")));
        QCOMPARE(map.size(), 2);
    }

    void shouldLeaveOutKeysLongerThanTheLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("tooLong");
        // The section name plus "/" is 201 characters. With 55 key characters the full key is 256
        // long and kept; with 56 it is 257 and left out.
        const QByteArray section = '[' + QByteArray(200, 'S') + "]\n";
        const QString sectionKey = QString(200, QLatin1Char('S')) + QLatin1Char('/');
        QTest::newRow("at the limit") << section + QByteArray(55, 'k') + "=1\n"
                                      << QStringList { sectionKey + QString(55, QLatin1Char('k')) } << 0;
        QTest::newRow("one over") << section + QByteArray(56, 'k') + "=1\nb=2\n" << QStringList { sectionKey + "b" }
                                  << 1;
        // Without a section, 257 characters is over the limit and 256 is exactly at it.
        QTest::newRow("no section") << QByteArray(257, 'k') + "=1\n" + QByteArray(256, 'k') + "=2\n"
                                    << QStringList { QString(256, QLatin1Char('k')) } << 1;
        // The length is the key's, not its escaped text's.
        QByteArray escaped;
        // Each escape is six bytes, 1536 bytes in all, yet the expected key is 256 characters, so
        // only the decoded length counts.
        for (int i = 0; i < 256; ++i)
            escaped += "%U4E2D";
        QTest::newRow("escaped") << escaped + "=1\n" << QStringList { QString(256, QChar(0x4E2D)) } << 0;
        // Both keys under the 300-character section count as too long, including b. Its serialized
        // value is not reported as dropped, because the length check sets it aside first.
        QTest::newRow("long section, then a short one")
            << '[' + QByteArray(300, 'S') + "]\na=1\nb=@Variant(\\0)\n[G]\nc=3\n" << QStringList { "G/c" } << 2;
    }
    void shouldLeaveOutKeysLongerThanTheLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, keys);
        QFETCH(int, tooLong);
        QSettings::SettingsMap map;
        QStringList dropped;
        int counted = 0;
        // dropped receives keys whose values were discarded and counted the number left out for
        // length; the test keeps the two apart.
        IniCodec::read(text, map, &dropped, &counted);
        QCOMPARE(map.keys(), keys);
        QCOMPARE(counted, tooLong);
        QVERIFY(dropped.isEmpty());
    }

    // Every key repeats its section's name: 4,000 keys under a 16 KB section took 128 MB, and a 129 KB file 1 GB.
    // Now the store reads the rest of the file, with one warning.
    void shouldReadALongSectionOverManyKeysInLittleMemory()
    {
        // The section name alone is 16384 characters, so every one of the 4,000 keys under it is
        // over the limit. G/a before it and H/b after it must survive.
        QByteArray text = "[G]\na=1\n[" + QByteArray(16 * 1024, 'S') + "]\n";
        for (int i = 0; i < 4000; ++i)
            text += 'k' + QByteArray::number(i) + "=1\n";
        text += "[H]\nb=2\n";
        const QString path = nextFile();
        m_env->writeFile(QFileInfo(path).fileName(), text);

        // One warning is expected for the whole run of long keys, not one per key.
        WarningCounter warnings(QStringLiteral("keys longer than"));
        const PeakMemory peak;
        QVERIFY(peak.isKnown());
        QSettings settings(path, SettingsStore::format());
        const QStringList keys = settings.allKeys();
        const qint64 grown = peak.growthKiB();
        // 32 * 1024 KiB is a 32 MiB bound on peak growth during the read.
        QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
        QCOMPARE(keys, QStringList({ "G/a", "H/b" }));
        QCOMPARE(warnings.count(), 1);
    }

    void shouldDropASerializedListElement()
    {
        QSettings::SettingsMap map;
        QStringList dropped;
        // a is dropped whole although its first element is plain. An unclosed serialized value is
        // dropped too, and dropped lists the keys in order.
        IniCodec::read("[G]\na=x, @Variant(\\0\\0\\0\\x2)\nb=@DateTime(\\0)\nc=@Variant(unclosed\n", map, &dropped);
        QCOMPARE(dropped, QStringList({ "G/a", "G/b", "G/c" }));
        QVERIFY(map.isEmpty());
    }
};

QTEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
