#ifndef LETTERCONVERTER_H
#define LETTERCONVERTER_H

#include <QObject>

class ComposingText;

// Rewrites the letters typed last in the reading layer of a composing text (kana from romaji, for example).
class LetterConverter : public QObject
{
    Q_OBJECT

public:
    explicit LetterConverter(QObject *parent = nullptr);
    ~LetterConverter() override;

    // Converts the letters before the layer-1 cursor; true when a replacement was made.
    virtual bool convertLetters(ComposingText *text) = 0;
};

#endif // LETTERCONVERTER_H
