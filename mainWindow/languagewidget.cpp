/*
 * Builds the Language page in code: a label, a combo box of language names, a confirm button and a
 * font-manager button. Each name carries its file as item data. Confirming compares the chosen
 * file with the current one, asks the operator, sets the new file and commits the settings. Only
 * after a successful commit does it emit rebooting() and show the reboot screen. The font button
 * opens ResourceManage in font mode over the top-level window.
 */
#include "languagewidget.h"

#include "accesslevel.h"
#include "multiplelanguages.h"
#include "mymessagebox.h"
#include "mystandardtoolbtn.h"
#include "rebootscreen.h"
#include "resourcemanage.h"
#include "settingsstore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QVBoxLayout>

LanguageWidget::LanguageWidget(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_comboBox(new QComboBox(this))
    , m_confirmBtn(new MyStandardToolBtn(this))
    , m_fontManageToolButton(new MyStandardToolBtn(this))
{
    setObjectName(QStringLiteral("LanguageWidget"));
    setWindowTitle(tr("Form"));
    resize(595, 408);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setText(tr("System Language"));
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setEditable(false);
    m_comboBox->setMinimumHeight(50);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setText(tr("Confirm"));
    m_confirmBtn->setMinimumSize(100, 50);
    m_fontManageToolButton->setObjectName(QStringLiteral("fontManageToolButton"));
    m_fontManageToolButton->setText(tr("Font Manager"));
    m_fontManageToolButton->setMinimumHeight(50);

    auto *languageRow = new QHBoxLayout;
    languageRow->setSpacing(12);
    languageRow->addWidget(m_comboBox, 1);
    languageRow->addWidget(m_confirmBtn);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fontManageToolButton);
    fontRow->addStretch(1);
    auto *page = new QVBoxLayout(this);
    page->addWidget(m_label);
    page->addSpacing(20);
    page->addLayout(languageRow);
    page->addLayout(fontRow);
    page->addStretch(1);
    // Hooks on_confirmBtn_clicked and on_fontManageToolButton_clicked to the object names set
    // above. Renaming either button unhooks its slot.
    QMetaObject::connectSlotsByName(this);

    // Both lists are rebuilt before the combo box reads them.
    MultipleLanguages::refreshQmFiles();
    MultipleLanguages::refreshLanguageNames();
    m_comboBox->clear();
    // Each name keeps the file it was listed for: a territory change on the developer page lists other files.
    const QStringList names = MultipleLanguages::languageNames();
    const QStringList files = MultipleLanguages::qmFiles();
    // Stops at the shorter list, so 5 names with 4 files give 4 items and the fifth name is left
    // out.
    for (int i = 0; i < names.size() && i < files.size(); ++i)
        m_comboBox->addItem(names.at(i), files.at(i));
    // A name not in the list changes nothing, so the first item added stays selected.
    m_comboBox->setCurrentText(MultipleLanguages::currentLanguageName());

    checkAccessLevel();
}

LanguageWidget::~LanguageWidget() = default;

void LanguageWidget::checkAccessLevel()
{
    setEnabled(hasAccessLevel(languageLevel));
}

void LanguageWidget::on_confirmBtn_clicked()
{
    // The first file of the chosen name among the files the page lists, not those of a later territory.
    const QString file = m_comboBox->itemData(m_comboBox->findText(m_comboBox->currentText())).toString();
    // Choosing the language already in use returns at once, without a prompt.
    if (file == MultipleLanguages::languageFile())
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tip"), tr("Do you want to change the language?"),
        QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::NoButton);
    if (box.exec() != QMessageBox::Yes)
        return;
    // Kept to go back to if the settings cannot be committed.
    const QString previous = MultipleLanguages::languageFile();
    MultipleLanguages::setCurrentLanguageFile(file);
    QSettings settings;
    if (!SettingsStore::commit(settings)) {
        // Not on disk (full): a reboot would come back in the old language. Keep the old one for this run too.
        MultipleLanguages::setCurrentLanguageFile(previous);
        MyMessageBox::showMsg(tr("The language could not be stored."), 10);
        return;
    }
    MyMessageBox::showMsg(tr("System will reboot automaticaly."), 10);
    // Emitted only after the store succeeded, so no page saves for a reboot that is not coming.
    emit rebooting();
    showRebootScreen();
}

void LanguageWidget::on_fontManageToolButton_clicked()
{
    // Parented to the top-level window rather than this page; no pointer is kept here.
    auto *page = new ResourceManage(window());
    page->setMode(FontFiles);
    page->show();
}
