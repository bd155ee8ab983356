/*
 * Gives each optional slot a default that does nothing; setInputMode answers false, so a method
 * that does not override it refuses every mode.
 */
#include "qabstractinputmethod.h"

QAbstractInputMethod::QAbstractInputMethod(QObject *parent)
    : QObject(parent)
{
}

void QAbstractInputMethod::reset() { }

void QAbstractInputMethod::update() { }

void QAbstractInputMethod::chooseCandidate(int index)
{
    Q_UNUSED(index)
}

bool QAbstractInputMethod::setInputMode(const QString &locale, int mode)
{
    Q_UNUSED(locale)
    Q_UNUSED(mode)
    return false;
}
