/*
 * Wraps the process-wide pinyin engine in one lazily made object. instance makes the object and
 * opens the engine: first it copies the built-in dictionary resource to a file in the working
 * folder, then it hands the engine a read-only descriptor on that file. Every query checks
 * m_initialised first, so a closed engine is never called. m_candidateCount mirrors the count from
 * the last search, delete, choice or cancel, and bounds every index passed to the engine.
 * Switching the user dictionary closes and reopens the engine, which sets the count back to 0.
 */
#include "pinyindecoderservice.h"

#include "inputtrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSaveFile>

#include <pinyinime.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

const char *const dictionaryResource = ":/dict/dict_pinyin.dat";

// A function-local static made on first use; at program exit the unique_ptr deletes the service,
// whose destructor closes the engine.
std::unique_ptr<PinyinDecoderService> &singleton()
{
    static std::unique_ptr<PinyinDecoderService> service;
    return service;
}

// Sizes are compared first, so a missing file or one of another length is rejected without reading
// it. The bytes are then compared through a memory map, and the whole file is read only when
// mapping fails.
bool sameContent(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.size() != content.size() || !file.open(QIODevice::ReadOnly))
        return false;
    if (const uchar *mapped = file.map(0, content.size()))
        return std::memcmp(mapped, content.constData(), size_t(content.size())) == 0;
    return file.readAll() == content;
}

// Makes the file at path a read-only copy of the built-in dictionary, writing only when it is missing or differs.
bool placeDictionary(const QString &path)
{
    QResource resource(QString::fromLatin1(dictionaryResource));
    if (!resource.isValid()) {
        qCDebug(lcInput) << "no built-in pinyin dictionary";
        return false;
    }
    // An uncompressed resource is wrapped without a copy; a compressed one is inflated into a new
    // buffer.
    const QByteArray content = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), int(resource.size()))
        : resource.uncompressedData();
    if (sameContent(path, content))
        return true;

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCDebug(lcInput) << "cannot make the folder of" << path;
        return false;
    }
    // An earlier copy was left read-only, so the owner's write bit is restored before the file is
    // rewritten.
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed or
    // short write leaves the old copy untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        qCDebug(lcInput) << "cannot write" << path << out.errorString();
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    qCDebug(lcInput) << "pinyin dictionary copied to" << path;
    return true;
}

} // namespace

PinyinDecoderService::PinyinDecoderService() = default;

PinyinDecoderService::~PinyinDecoderService()
{
    if (m_initialised) {
        ime_pinyin::im_close_decoder();
        m_initialised = false;
    }
}

PinyinDecoderService *PinyinDecoderService::instance()
{
    std::unique_ptr<PinyinDecoderService> &service = singleton();
    // A failed open keeps the object, and the next call runs init again.
    if (!service)
        service.reset(new PinyinDecoderService);
    return service->init() ? service.get() : nullptr;
}

bool PinyinDecoderService::init()
{
    if (m_initialised)
        return true;
    // The working folder of this run.
    m_dictionaryPath = QDir::current().absoluteFilePath(QStringLiteral("pinyin/dict_pinyin.dat"));
    m_userDictionaryPath = QDir::current().absoluteFilePath(QStringLiteral("pinyin/user_dict.dat"));
    if (!placeDictionary(m_dictionaryPath))
        return false;
    // The engine opens with the user dictionary by default.
    return openEngine(true);
}

bool PinyinDecoderService::openEngine(bool withUserDictionary)
{
    // The engine takes the descriptor and closes it; read-only, so that nothing can write the dictionary.
    const int fd = ::open(QFile::encodeName(m_dictionaryPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        qCDebug(lcInput) << "cannot open" << m_dictionaryPath;
        return false;
    }
    // The engine is told that the dictionary runs from offset 0 to the file's size.
    const long size = static_cast<long>(QFileInfo(m_dictionaryPath).size());
    // The user dictionary is never the system dictionary: the engine would turn that file into an empty one.
    const QByteArray user = withUserDictionary ? QFile::encodeName(m_userDictionaryPath) : QByteArray("");
    m_initialised = ime_pinyin::im_open_decoder_fd(fd, 0, size, user.constData());
    // On failure the descriptor is closed here only if F_GETFD shows it still open, so it is not
    // closed a second time after the engine has closed it.
    if (!m_initialised && ::fcntl(fd, F_GETFD) != -1)
        ::close(fd);
    // True only when the user dictionary was requested and the open succeeded;
    // isUserDictionaryEnabled also requires its file to exist.
    m_userDictionaryOpen = m_initialised && withUserDictionary;
    m_candidateCount = 0;
    if (m_initialised)
        ime_pinyin::im_set_max_lens(size_t(m_maxSpellingLength), size_t(m_maxCharacters));
    qCDebug(lcInput) << "pinyin engine" << (m_initialised ? "open" : "failed to open")
                     << (withUserDictionary ? "with" : "without") << "user dictionary";
    return m_initialised;
}

void PinyinDecoderService::setUserDictionary(bool enabled)
{
    // Compared with isUserDictionaryEnabled, so enabling while the user file is missing still
    // reopens the engine, even though the user dictionary is already open.
    if (!m_initialised || enabled == isUserDictionaryEnabled())
        return;
    // Closing drops the current search; if the reopen fails, the engine stays closed.
    ime_pinyin::im_close_decoder();
    m_initialised = false;
    openEngine(enabled);
}

bool PinyinDecoderService::isUserDictionaryEnabled() const
{
    return m_initialised && m_userDictionaryOpen && QFile::exists(m_userDictionaryPath);
}

void PinyinDecoderService::setLimits(int maxSpellingLength, int maxCharacters)
{
    // Example: setLimits(0, 50) keeps 39 letters and 50 characters.
    m_maxSpellingLength = maxSpellingLength > 0 ? maxSpellingLength : 39;
    m_maxCharacters = maxCharacters > 0 ? maxCharacters : 40;
    if (m_initialised)
        ime_pinyin::im_set_max_lens(size_t(m_maxSpellingLength), size_t(m_maxCharacters));
}

int PinyinDecoderService::search(const QString &spelling)
{
    if (!m_initialised)
        return 0;
    // toLatin1 turns each character outside Latin-1 into '?'.
    const QByteArray letters = spelling.toLatin1();
    m_candidateCount = int(ime_pinyin::im_search(letters.constData(), size_t(letters.size())));
    return m_candidateCount;
}

int PinyinDecoderService::deleteSearch(int position, bool bySyllable, bool clearFixedThisStep)
{
    if (!m_initialised)
        return 0;
    m_candidateCount
        = int(ime_pinyin::im_delsearch(size_t(position < 0 ? 0 : position), bySyllable, clearFixedThisStep));
    return m_candidateCount;
}

void PinyinDecoderService::resetSearch()
{
    if (!m_initialised)
        return;
    ime_pinyin::im_reset_search();
    m_candidateCount = 0;
}

QString PinyinDecoderService::spellingString(bool decodedOnly)
{
    if (!m_initialised)
        return QString();
    size_t decoded = 0;
    // decoded receives the length of the decoded prefix; without decodedOnly the whole
    // NUL-terminated spelling is returned.
    const char *spelling = ime_pinyin::im_get_sps_str(&decoded);
    if (!spelling)
        return QString();
    return decodedOnly ? QString::fromLatin1(spelling, int(decoded)) : QString::fromLatin1(spelling);
}

int PinyinDecoderService::spellingLength(bool decodedOnly)
{
    if (!m_initialised)
        return 0;
    size_t decoded = 0;
    const char *spelling = ime_pinyin::im_get_sps_str(&decoded);
    if (!spelling)
        return 0;
    return decodedOnly ? int(decoded) : int(std::strlen(spelling));
}

QVector<int> PinyinDecoderService::spellingStartPositions()
{
    if (!m_initialised)
        return { 0, 0 };
    const ime_pinyin::uint16 *starts = nullptr;
    // The syllable count comes back and starts points at count + 1 positions, so the vector has
    // count + 2 entries. For "nihao", with 2 syllables, that is {2, 0, 2, 5}.
    const size_t count = ime_pinyin::im_get_spl_start_pos(starts);
    if (!starts)
        return { 0, 0 };
    QVector<int> positions;
    positions.reserve(int(count) + 2);
    positions << int(count);
    for (size_t i = 0; i <= count; ++i)
        positions << starts[i];
    return positions;
}

QString PinyinDecoderService::candidateAt(int index)
{
    if (!m_initialised || index < 0 || index >= m_candidateCount)
        return QString();
    // 41 units, so index 40 can hold a terminator even when the engine fills all 40.
    ime_pinyin::char16 buffer[41] = {};
    if (!ime_pinyin::im_get_candidate(size_t(index), buffer, 40))
        return QString();
    buffer[40] = 0;
    return QString::fromUtf16(buffer);
}

QStringList PinyinDecoderService::candidates(int from, int count, int fixedLength)
{
    QStringList list;
    for (int i = from; i < from + count; ++i) {
        QString candidate = candidateAt(i);
        // Only the first candidate is trimmed. With fixedLength 2, a 4-character candidate 0
        // becomes its last 2 characters.
        if (i == 0)
            candidate.remove(0, fixedLength);
        list << candidate;
    }
    return list;
}

int PinyinDecoderService::choose(int index)
{
    if (!m_initialised || index < 0 || index >= m_candidateCount)
        return m_initialised ? m_candidateCount : 0;
    m_candidateCount = int(ime_pinyin::im_choose(size_t(index)));
    return m_candidateCount;
}

int PinyinDecoderService::cancelLastChoice()
{
    if (!m_initialised)
        return 0;
    m_candidateCount = int(ime_pinyin::im_cancel_last_choice());
    return m_candidateCount;
}

int PinyinDecoderService::fixedLength()
{
    return m_initialised ? int(ime_pinyin::im_get_fixed_len()) : 0;
}

void PinyinDecoderService::flush()
{
    if (m_initialised)
        ime_pinyin::im_flush_cache();
}

QStringList PinyinDecoderService::predictions(const QString &history)
{
    if (!m_initialised)
        return {};
    // The extra unit stays 0 and ends the history string for the engine.
    QVector<ime_pinyin::char16> buffer(history.size() + 1, 0);
    std::memcpy(buffer.data(), history.utf16(), size_t(history.size()) * sizeof(ime_pinyin::char16));
    // A pointer to rows of kMaxPredictSize + 1 units; the engine sets it to its own table, and
    // each row is read as a terminated UTF-16 string.
    ime_pinyin::char16(*predicts)[ime_pinyin::kMaxPredictSize + 1] = nullptr;
    const size_t count = ime_pinyin::im_get_predicts(buffer.constData(), predicts);
    QStringList list;
    // A null table gives an empty list whatever count says.
    for (size_t i = 0; predicts && i < count; ++i)
        list << QString::fromUtf16(predicts[i]);
    return list;
}
