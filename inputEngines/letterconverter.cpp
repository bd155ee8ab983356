/*
 * Only the QObject parent is set up here; subclasses supply convertLetters.
 */
#include "letterconverter.h"

LetterConverter::LetterConverter(QObject *parent)
    : QObject(parent)
{
}

LetterConverter::~LetterConverter() = default;
