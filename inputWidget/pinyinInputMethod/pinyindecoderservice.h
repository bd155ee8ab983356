#ifndef PINYINDECODERSERVICE_H
#define PINYINDECODERSERVICE_H

#include <QObject>
#include <QStringList>
#include <QVector>

// The program's one access to the Google pinyin engine (libgooglepinyin). The engine opens real files only, so
// the built-in dictionary (":/dict/dict_pinyin.dat") is kept as a read-only copy "pinyin/dict_pinyin.dat" in
// the working folder and opened through a read-only descriptor; the user dictionary is its own file,
// "pinyin/user_dict.dat".
//
// Every operation answers 0, false, an empty text or list (spelling starts {0, 0}) while the engine is closed,
// and never passes the engine a candidate index past the last count it reported.
class PinyinDecoderService : public QObject
{
    Q_OBJECT

public:
    ~PinyinDecoderService() override;

    // The singleton with its engine open, or null when the engine cannot be opened (tried again next time).
    static PinyinDecoderService *instance();

    // Opens the engine unless it is open already.
    bool init();
    // Reopens the engine with or without the user dictionary when that differs from what is open.
    void setUserDictionary(bool enabled);
    bool isUserDictionaryEnabled() const;
    // Values of 0 or below become 39 letters and 40 characters. Kept, and given to the engine again whenever it
    // opens.
    void setLimits(int maxSpellingLength, int maxCharacters);

    // The candidate count for a spelling of Latin-1 letters.
    int search(const QString &spelling);
    // Deletes a letter (or a fixed syllable) and searches again; a negative position counts as 0.
    int deleteSearch(int position, bool bySyllable, bool clearFixedThisStep);
    void resetSearch();
    QString spellingString(bool decodedOnly);
    int spellingLength(bool decodedOnly);
    // n syllables, then the n + 1 letter positions where they start (the last one the spelling's end).
    QVector<int> spellingStartPositions();
    // At most 40 UTF-16 units; empty for an index outside the candidates.
    QString candidateAt(int index);
    // Candidates from, from + 1, ... (count entries); candidate 0 without its first fixedLength characters.
    QStringList candidates(int from, int count, int fixedLength);
    // The candidate count after fixing a candidate; unchanged for an index outside the candidates.
    int choose(int index);
    int cancelLastChoice();
    // The number of fixed syllables.
    int fixedLength();
    // Writes what the engine has learned to the user dictionary file.
    void flush();
    QStringList predictions(const QString &history);

private:
    PinyinDecoderService();

    bool openEngine(bool withUserDictionary);

    bool m_initialised = false;
    bool m_userDictionaryOpen = false;
    int m_candidateCount = 0;
    int m_maxSpellingLength = 39;
    int m_maxCharacters = 40;
    QString m_dictionaryPath;
    QString m_userDictionaryPath;
};

#endif // PINYINDECODERSERVICE_H
