/*
 * Builds the on-screen keyboard panel: rows of keys from the KeyboardLayout of the current
 * language, stacked in a vertical layout. Character keys are made anew on every build; the
 * function keys are made once and placed into each new set of rows. Character keys report through
 * a QButtonGroup to buttonClick, and function keys through their own connections; both end as
 * keyPressed, while the hide key emits hideKeyboardSig. Shift and the symbol toggle switch between
 * letter mode, redrawn by a full rebuild, and symbol pages, refilled from the layout's symbol
 * list. setLanguage writes the program-wide currentKeyboardLanguage and emits languageChanged only
 * when that value changes.
 */
#include "keyboardform.h"

#include "inputcontext.h"
#include "inputtrace.h"
#include "keyboardlayout.h"
#include "languagebtn.h"
#include "myvicetoolbutton.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Glyphs of the key font.
const QChar backspaceGlyph(0xF060);
const QChar shiftGlyph(0xF062);
const QChar keyboardGlyph(0xF11C);
const QChar downGlyph(0xF103);

// Space and T get no object name; the other function keys share this one.
const QString functionButtonName = QStringLiteral("function_button");

// The family of the key font; "FontAwesome" when the font cannot be added.
QString iconFontFamily()
{
    const int id = KeyboardForm::iconFontId();
    // A negative id means the font could not be added, so there are no families to ask for.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCDebug(lcInput) << "the key font resource could not be added; the keys ask for \"FontAwesome\"";
        return QStringLiteral("FontAwesome");
    }
    return families.first();
}

QToolButton *newFunctionKey(const QString &text, const QString &objectName = QString())
{
    auto *key = new QToolButton;
    key->setText(text);
    key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    key->setObjectName(objectName);
    return key;
}

} // namespace

KeyboardForm::KeyboardForm(QWidget *parent)
    : QWidget(parent)
{
    // The function keys must exist before initLayout places them; setLanguage then rebuilds for
    // the stored language. At width 1000 each row's spacing is 1000/100 = 10 px.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    resize(1000, 292);
    createFunctionKeys();
    initLayout();
    setLanguage(m_language);
}

int KeyboardForm::iconFontId()
{
    // Cached for the process; while it stays negative, each call tries to add the font again.
    static int id = -1;
    if (id < 0)
        id = QFontDatabase::addApplicationFont(QStringLiteral(":/inputWidget/keyBoard/FontAwesome.otf"));
    return id;
}

QToolButton *KeyboardForm::functionKey(FunctionKey key) const
{
    // The language button has no case here; a value not handled below gives null.
    switch (key) {
    case FunctionKey::Backspace:
        return m_backspaceKey;
    case FunctionKey::Enter:
        return m_enterKey;
    case FunctionKey::Shift:
        return m_shiftKey;
    case FunctionKey::SymbolToggle:
        return m_symbolKey;
    case FunctionKey::Space:
        return m_spaceKey;
    case FunctionKey::T:
        return m_tKey;
    case FunctionKey::Hide:
        return m_hideKey;
    }
    return nullptr;
}

void KeyboardForm::createFunctionKeys()
{
    QFont iconFont(iconFontFamily());
    iconFont.setPixelSize(18);

    // The keys have no parent until a layout build puts them into its rows.
    m_backspaceKey = newFunctionKey(QString(backspaceGlyph), functionButtonName);
    m_backspaceKey->setFont(iconFont);
    // Held down, the key repeats first after 500 ms and then every 50 ms, about 20 backspaces a
    // second.
    m_backspaceKey->setAutoRepeat(true);
    m_backspaceKey->setAutoRepeatDelay(500);
    m_backspaceKey->setAutoRepeatInterval(50);
    // pressed comes at the press and at every repeat.
    connect(m_backspaceKey, &QToolButton::pressed, this,
        [this] { emit keyPressed(Qt::Key_Backspace, QStringLiteral(" "), Qt::NoModifier); });

    m_enterKey = newFunctionKey(tr("Enter"), functionButtonName);
    connect(m_enterKey, &QToolButton::clicked, this,
        [this] { emit keyPressed(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier); });

    m_shiftKey = newFunctionKey(QString(shiftGlyph), functionButtonName);
    m_shiftKey->setFont(iconFont);
    connect(m_shiftKey, &QToolButton::clicked, this, &KeyboardForm::onShiftClicked);

    m_symbolKey = newFunctionKey(tr(".?123"), functionButtonName);
    connect(m_symbolKey, &QToolButton::clicked, this, &KeyboardForm::onSymbolToggleClicked);

    // Choosing a language rebuilds every key through setLanguage.
    m_languageBtn = new LanguageBtn(this);
    connect(m_languageBtn, &LanguageBtn::triggerLanguage, this,
        [this](InputContext::LanguageMode mode) { setLanguage(mode); });

    m_spaceKey = newFunctionKey(tr("Space"));
    connect(m_spaceKey, &QToolButton::clicked, this,
        [this] { emit keyPressed(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier); });

    m_tKey = newFunctionKey(QStringLiteral("T"));

    m_hideKey = newFunctionKey(QString(keyboardGlyph) + downGlyph, functionButtonName);
    m_hideKey->setFont(iconFont);
    connect(m_hideKey, &QToolButton::clicked, this, &KeyboardForm::hideKeyboardSig);

    // Made once; clearLayout disconnects it and buildLayout connects it again, so each build
    // leaves buttonClick connected once.
    m_buttonGroup = new QButtonGroup(this);
}

void KeyboardForm::initLayout()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // English first; the constructor then rebuilds for the language actually set.
    buildLayout(KeyboardLayout::forLanguage(InputContext::English));
}

void KeyboardForm::setLanguage(int mode)
{
    m_language = mode;
    // m_language is stored even when unchanged, but listeners hear of a change only when the
    // shared value differs.
    if (mode != currentKeyboardLanguage) {
        currentKeyboardLanguage = mode;
        qCDebug(lcInput) << "keyboard language" << mode;
        emit languageChanged();
    }
    // A language switch always comes back in unshifted letter mode.
    m_shiftOn = false;
    m_letterMode = 1;
    m_shiftKey->setCheckable(true);
    m_shiftKey->setChecked(false);
    loadLayout();
}

void KeyboardForm::loadLayout()
{
    buildLayout(KeyboardLayout::forLanguage(m_language));
}

void KeyboardForm::buildLayout(const KeyboardLayout &layout)
{
    clearLayout();

    const int keyCount = layout.keys.size();
    for (int i = 0; i < keyCount; ++i) {
        auto *key = new MyViceToolButton(this);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Layouts without key codes leave the property unset, so buttonClick sends key code 0 for
        // those keys.
        if (!layout.keyCodes.isEmpty())
            key->setProperty("key", layout.keyCodes.at(i));
        m_keyButtons << key;
        m_buttonGroup->addButton(key, -1);
    }
    connect(
        m_buttonGroup, qOverload<QAbstractButton *>(&QButtonGroup::buttonClicked), this, &KeyboardForm::buttonClick);

    // Rows: Backspace row, Enter row, the five-row layouts' extra row, shift row, function row.
    const int charRows = layout.rowSizes.size();
    QList<QHBoxLayout *> rows;
    // One row per character row plus the function row below them.
    for (int r = 0; r <= charRows; ++r) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(width() / 100);
        rows << row;
    }
    // Keys are taken in order, so the row sizes may not add up to more than the layout's key
    // count.
    int next = 0;
    const auto addKeys = [&](QHBoxLayout *row, int count, int stretch) {
        for (int i = 0; i < count; ++i)
            row->addWidget(m_keyButtons.at(next++), stretch);
    };
    addKeys(rows[0], layout.rowSizes[0], 1);
    rows[0]->addWidget(m_backspaceKey, 2);
    rows[1]->addStretch(1);
    addKeys(rows[1], layout.rowSizes[1], 2);
    rows[1]->addWidget(m_enterKey, 3);
    // For a 3-row layout the shift row is rows[2] and the function row rows[3]; a 4-row layout
    // puts its extra row at rows[2], shift at rows[3] and function at rows[4].
    if (charRows == 4) {
        if (layout.extraRowLeadingStretch > 0)
            rows[2]->addStretch(layout.extraRowLeadingStretch);
        addKeys(rows[2], layout.rowSizes[2], 2);
        if (layout.extraRowTrailingStretch > 0)
            rows[2]->addStretch(layout.extraRowTrailingStretch);
    }
    QHBoxLayout *shiftRow = rows[charRows - 1];
    shiftRow->addWidget(m_shiftKey, 1);
    addKeys(shiftRow, layout.rowSizes[charRows - 1], 1);
    QHBoxLayout *functionRow = rows[charRows];
    functionRow->addWidget(m_symbolKey, 2);
    functionRow->addWidget(m_languageBtn, 1);
    functionRow->addWidget(m_spaceKey, 14);
    functionRow->addWidget(m_tKey, 1);
    functionRow->addWidget(m_hideKey, 2);

    // Example: with width 1000 and divisor 10, Backspace is at least 150 px wide.
    if (layout.backspaceDivisor > 0)
        m_backspaceKey->setMinimumWidth(static_cast<int>((width() / layout.backspaceDivisor) * 1.5));
    for (QHBoxLayout *row : qAsConst(rows))
        m_layout->addLayout(row, 1);

    // The symbol pages are read later through this pointer, so its list must still exist whenever
    // a page is filled.
    m_symbolList = layout.symbols;
    m_symbolPageCount = layout.symbolPageCount();

    m_shiftKey->setText(QString(shiftGlyph));
    // A space label is translated only when the layout asks for it.
    m_spaceKey->setText(layout.translateSpaceLabel ? tr(layout.spaceLabel) : QString::fromUtf8(layout.spaceLabel));
    for (int i = 0; i < keyCount; ++i)
        m_keyButtons.at(i)->setText(layout.keyText(i, m_shiftOn));

    for (MyViceToolButton *key : qAsConst(m_keyButtons)) {
        bool hasAlternates = false;
        for (const auto &pair : layout.alternates) {
            // A key matching several pairs keeps the last pair's alternate but is connected only
            // once.
            if (key->text() == pair.first.toUpper() || key->text() == pair.first) {
                key->setViceText(m_shiftOn ? pair.second.toUpper() : pair.second);
                hasAlternates = true;
            }
        }
        if (hasAlternates)
            connect(key, &MyViceToolButton::viceKeyPressed, this, &KeyboardForm::keyPressed);
    }
}

void KeyboardForm::clearLayout()
{
    // The top-level items are the row layouts; deleting one also deletes its widget items and
    // spacers.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // A row goes with its spacers; the function keys in it stay for the next build.
        delete item;
    }
    // Hidden at once, so that the old keys never show over the new ones before they are deleted.
    for (MyViceToolButton *key : qAsConst(m_keyButtons)) {
        key->hide();
        key->deleteLater();
    }
    m_keyButtons.clear();
    // Removing the buttons and cutting every group connection leaves the group empty for the next
    // build.
    const QList<QAbstractButton *> grouped = m_buttonGroup->buttons();
    for (QAbstractButton *button : grouped)
        m_buttonGroup->removeButton(button);
    disconnect(m_buttonGroup, nullptr, nullptr, nullptr);
}

void KeyboardForm::buttonClick(QAbstractButton *btn)
{
    auto *key = qobject_cast<MyViceToolButton *>(btn);
    if (key && key->isPicked())
        return; // its alternate has been sent
    // A key text escapes the button's mnemonic ("&&" shows one "&"): the key sends what it shows.
    QString text = btn->text();
    // Example: a key showing "&" holds the text "&&" and sends "&".
    text.replace(QLatin1String("&&"), QLatin1String("&"));
    // A key past the end of the last symbol page shows nothing; the Chinese keys there still carry their letter
    // and punctuation key codes, which the pinyin method would take as a letter or a choice.
    if (text.isEmpty())
        return;
    // The Qt key comes from the key's "key" property, which is 0 when unset.
    emit keyPressed(static_cast<Qt::Key>(btn->property("key").toInt()), text, Qt::NoModifier);
}

void KeyboardForm::onShiftClicked()
{
    if (m_letterMode) {
        m_shiftKey->setCheckable(true);
        // Shift never turns on for Chinese; the layout is still rebuilt.
        if (m_language != InputContext::Chinese)
            m_shiftOn = !m_shiftOn;
    } else {
        m_shiftKey->setCheckable(false);
        // Example: with 3 pages, page 2 wraps to 0 and the key reads "1/3".
        m_symbolPage = m_symbolPage + 1 < m_symbolPageCount ? m_symbolPage + 1 : 0;
        m_shiftKey->setText(QStringLiteral("%1/%2").arg(m_symbolPage + 1).arg(m_symbolPageCount));
    }
    refreshKeys();
}

void KeyboardForm::refreshKeys()
{
    // Letter mode rebuilds every key so that the shift state takes effect.
    if (m_letterMode) {
        m_shiftKey->setChecked(m_shiftOn);
        loadLayout();
        return;
    }
    if (m_language == InputContext::Arabic)
        fillSymbolPage(FillRule::Arabic);
    else if (m_language == InputContext::Persian)
        fillSymbolPage(FillRule::Persian);
    else
        fillSymbolPage(FillRule::General);
}

void KeyboardForm::onSymbolToggleClicked()
{
    if (m_letterMode) {
        m_spaceKey->setText(tr("Symbols"));
        m_symbolKey->setText(QStringLiteral("abc"));
        m_letterMode = 0;
        // The symbol pages start at the first page and show without long presses.
        m_shiftKey->setText(QStringLiteral("1/%1").arg(m_symbolPageCount));
        setLongPressEnabled(false);
    } else {
        m_symbolKey->setText(QStringLiteral(".?123"));
        m_letterMode = 1;
        setLongPressEnabled(true);
    }
    m_symbolPage = 0;
    m_shiftOn = false;
    refreshSymbolMode();
}

void KeyboardForm::refreshSymbolMode()
{
    // Back in letter mode, setLanguage rebuilds the keys and resets shift.
    if (m_letterMode) {
        m_shiftKey->setText(QString(shiftGlyph));
        m_symbolKey->setText(QStringLiteral(".?123"));
        setLanguage(m_language);
        return;
    }
    m_spaceKey->setText(tr("Symbols"));
    m_symbolKey->setText(QStringLiteral("abc"));
    m_shiftKey->setText(QStringLiteral("1/%1").arg(m_symbolPageCount));
    fillSymbolPage(m_language == InputContext::Arabic ? FillRule::Arabic : FillRule::General);
}

void KeyboardForm::fillSymbolPage(FillRule rule)
{
    const QStringList &symbols = *m_symbolList;
    if (rule == FillRule::General) {
        // Keys past the end of the list show nothing.
        const int n = m_keyButtons.size();
        for (int i = 0; i < n; ++i) {
            // Example: with 30 keys, page 1 shows symbols 30 to 59; keys beyond the list go blank
            // and buttonClick ignores them.
            const int index = n * m_symbolPage + i;
            m_keyButtons.at(i)->setText(index < symbols.size() ? symbols.at(index) : QString());
        }
        return;
    }
    // Arabic and Persian pages have a size of their own; keys past the end of the list keep their texts.
    const int pageSize = rule == FillRule::Arabic ? 33 : KeyboardLayout::forLanguage(InputContext::Persian).keys.size();
    for (int i = 0; i < pageSize && i < m_keyButtons.size(); ++i) {
        const int index = pageSize * m_symbolPage + i;
        if (index >= symbols.size())
            break;
        m_keyButtons.at(i)->setText(symbols.at(index));
    }
}

void KeyboardForm::setLongPressEnabled(bool enabled)
{
    for (MyViceToolButton *key : qAsConst(m_keyButtons))
        key->setLongPressEnabled(enabled);
}

void KeyboardForm::updateLetterKeys()
{
    if (m_letterMode) {
        // Only the first 26 characters are used, the letters in keyboard order; Chinese never
        // shows capitals.
        const QString letters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?");
        const bool upper = m_shiftOn && m_language != InputContext::Chinese;
        for (int i = 0; i < 26 && i < m_keyButtons.size(); ++i)
            m_keyButtons.at(i)->setText(upper ? letters.at(i).toUpper() : letters.at(i));
        m_shiftKey->setCheckable(true);
        m_shiftKey->setChecked(upper);
        return;
    }
    const QStringList &symbols = *m_symbolList;
    for (int i = 0; i < 29 && i < m_keyButtons.size(); ++i) {
        // Symbol pages here are 29 keys long: page 1 shows symbols 29 to 57, and keys beyond the
        // list go blank.
        const int index = 29 * m_symbolPage + i;
        m_keyButtons.at(i)->setText(index < symbols.size() ? symbols.at(index) : QString());
    }
}
