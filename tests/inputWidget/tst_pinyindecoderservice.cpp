#include "inputwidgetresources.h"
#include "pinyindecoderservice.h"
#include "testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QTest>

#include <memory>

// The pinyin decoder service over Debian's engine: the dictionary copy in the working folder, searches,
// candidates and choices, the user dictionary, and what a closed engine answers. The engine lives once per
// process, so the tests run in order and the last one closes it.
class TestPinyinDecoderService : public QObject
{
    Q_OBJECT

private:
    static QByteArray builtInDictionary()
    {
        QFile resource(QStringLiteral(":/dict/dict_pinyin.dat"));
        return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
    }

    QByteArray copyOnDisk() const
    {
        QFile copy(m_env->filePath(QStringLiteral("pinyin/dict_pinyin.dat")));
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }

    std::unique_ptr<TestEnvironment> m_env;
    PinyinDecoderService *m_service = nullptr;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        // A stale, read-only copy left by another build is replaced.
        const QString stale = m_env->writeFile(QStringLiteral("pinyin/dict_pinyin.dat"), "not a dictionary");
        QFile::setPermissions(stale, QFileDevice::ReadOwner);
        m_service = PinyinDecoderService::instance();
        QVERIFY(m_service);
    }

    void shouldOpenOnceOnAReadOnlyCopyOfTheBuiltInDictionary();
    void shouldSearchAndGiveCandidatesAndSyllableStarts_data();
    void shouldSearchAndGiveCandidatesAndSyllableStarts();
    void shouldCutTheFixedPartFromTheFirstCandidate();
    void shouldPassANegativeDeletePositionAsZero();
    void shouldIgnoreCandidateIndexesOutsideTheCount();
    void shouldKeepTheUserDictionaryInItsOwnFile();
    void shouldAnswerNothingWhileClosedAndReopenOnTheNextInstance();
};

void TestPinyinDecoderService::shouldOpenOnceOnAReadOnlyCopyOfTheBuiltInDictionary()
{
    const QByteArray dictionary = builtInDictionary();
    QVERIFY(dictionary.size() > 1000000);
    QCOMPARE(copyOnDisk(), dictionary);
    const QFileInfo copy(m_env->filePath(QStringLiteral("pinyin/dict_pinyin.dat")));
    // Read-only for everyone (the device runs as root, so only the read-only descriptor stops a write).
    QCOMPARE(copy.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions());

    // A second call neither reopens the engine nor rewrites the copy: the search state survives.
    const QDateTime written = copy.lastModified();
    QVERIFY(m_service->search(QStringLiteral("nihao")) > 0);
    QCOMPARE(PinyinDecoderService::instance(), m_service);
    QCOMPARE(m_service->spellingString(false), QStringLiteral("nihao"));
    QCOMPARE(QFileInfo(copy.filePath()).lastModified(), written);
}

void TestPinyinDecoderService::shouldSearchAndGiveCandidatesAndSyllableStarts_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QVector<int>>("starts");
    QTest::newRow("nihao") << "nihao" << QStringLiteral("\u4F60\u597D") << QVector<int> { 2, 0, 2, 5 };
    QTest::newRow("zhongguo") << "zhongguo" << QStringLiteral("\u4E2D\u56FD") << QVector<int> { 2, 0, 5, 8 };
}

void TestPinyinDecoderService::shouldSearchAndGiveCandidatesAndSyllableStarts()
{
    QFETCH(QString, spelling);
    QFETCH(QString, first);
    QFETCH(QVector<int>, starts);

    m_service->resetSearch();
    const int count = m_service->search(spelling);
    QVERIFY(count > 1);
    QCOMPARE(m_service->candidateAt(0), first);
    QCOMPARE(m_service->spellingStartPositions(), starts);
    QCOMPARE(m_service->spellingString(false), spelling);
    QCOMPARE(m_service->spellingLength(true), spelling.length());
    QCOMPARE(m_service->fixedLength(), 0);
    const QStringList block = m_service->candidates(0, 5, 0);
    QCOMPARE(block.size(), 5);
    QCOMPARE(block.first(), first);
    QCOMPARE(block.at(4), m_service->candidateAt(4));
}

void TestPinyinDecoderService::shouldCutTheFixedPartFromTheFirstCandidate()
{
    m_service->resetSearch();
    QVERIFY(m_service->search(QStringLiteral("zhongguo")) > 3);
    const QStringList three = m_service->candidates(0, 3, 2);
    QCOMPARE(three.size(), 3);
    QCOMPARE(three.at(0), m_service->candidateAt(0).mid(2));
    QCOMPARE(three.at(1), m_service->candidateAt(1));
    QCOMPARE(three.at(2), m_service->candidateAt(2));
}

void TestPinyinDecoderService::shouldPassANegativeDeletePositionAsZero()
{
    m_service->resetSearch();
    m_service->search(QStringLiteral("nihao"));
    m_service->deleteSearch(-1, false, false);
    QCOMPARE(m_service->spellingString(false), QStringLiteral("ihao"));
}

void TestPinyinDecoderService::shouldIgnoreCandidateIndexesOutsideTheCount()
{
    m_service->resetSearch();
    const int count = m_service->search(QStringLiteral("nihao"));
    QCOMPARE(m_service->candidateAt(count), QString());
    QCOMPARE(m_service->candidateAt(-1), QString());
    QCOMPARE(m_service->choose(count), count);
    QCOMPARE(m_service->choose(-1), count);
    QCOMPARE(m_service->fixedLength(), 0);

    // A real choice fixes a syllable and gives the new count.
    const int after = m_service->choose(3);
    QVERIFY(after > 0 && after != count);
    QCOMPARE(m_service->fixedLength(), 1);
    QCOMPARE(m_service->candidateAt(after), QString());
    m_service->cancelLastChoice();
    QCOMPARE(m_service->fixedLength(), 0);
    m_service->flush();
    m_service->setLimits(0, 0);
    m_service->predictions(QStringLiteral("\u4F60"));
    QCOMPARE(copyOnDisk(), builtInDictionary());
}

void TestPinyinDecoderService::shouldKeepTheUserDictionaryInItsOwnFile()
{
    const QString user = m_env->filePath(QStringLiteral("pinyin/user_dict.dat"));
    QVERIFY(m_service->isUserDictionaryEnabled());
    QVERIFY(QFile::exists(user));
    QVERIFY(QFileInfo(user).size() < 1000);

    // Closed and opened again without, then with the user dictionary; the system dictionary stays whole.
    m_service->setUserDictionary(false);
    QVERIFY(!m_service->isUserDictionaryEnabled());
    QCOMPARE((m_service->search(QStringLiteral("nihao")), m_service->candidateAt(0)), QStringLiteral("\u4F60\u597D"));
    m_service->setUserDictionary(true);
    QVERIFY(m_service->isUserDictionaryEnabled());
    QCOMPARE(
        (m_service->search(QStringLiteral("zhongguo")), m_service->candidateAt(0)), QStringLiteral("\u4E2D\u56FD"));
    QCOMPARE(copyOnDisk(), builtInDictionary());
}

void TestPinyinDecoderService::shouldAnswerNothingWhileClosedAndReopenOnTheNextInstance()
{
    // The copy goes away, so the next reopen fails and leaves the engine closed.
    const QString copy = m_env->filePath(QStringLiteral("pinyin/dict_pinyin.dat"));
    QVERIFY(QFile::remove(copy));
    m_service->setUserDictionary(false);
    QVERIFY(!m_service->isUserDictionaryEnabled());

    // Debian's engine would crash or answer null here; the service answers nothing.
    QCOMPARE(m_service->search(QStringLiteral("nihao")), 0);
    QCOMPARE(m_service->deleteSearch(0, false, false), 0);
    m_service->resetSearch();
    QCOMPARE(m_service->spellingString(false), QString());
    QCOMPARE(m_service->spellingLength(false), 0);
    QCOMPARE(m_service->spellingStartPositions(), (QVector<int> { 0, 0 }));
    QCOMPARE(m_service->candidateAt(0), QString());
    QCOMPARE(m_service->candidates(0, 3, 0), (QStringList { QString(), QString(), QString() }));
    QCOMPARE(m_service->choose(0), 0);
    QCOMPARE(m_service->cancelLastChoice(), 0);
    QCOMPARE(m_service->fixedLength(), 0);
    QCOMPARE(m_service->predictions(QStringLiteral("\u4F60")), QStringList());
    m_service->flush();
    m_service->setLimits(10, 10);
    m_service->setUserDictionary(true); // nothing to reopen

    // The next instance() tries again: the copy comes back and the engine opens.
    QCOMPARE(PinyinDecoderService::instance(), m_service);
    QCOMPARE(copyOnDisk(), builtInDictionary());
    QCOMPARE((m_service->search(QStringLiteral("nihao")), m_service->candidateAt(0)), QStringLiteral("\u4F60\u597D"));
}

QTEST_MAIN(TestPinyinDecoderService)
#include "tst_pinyindecoderservice.moc"
