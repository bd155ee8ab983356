/*
 * Builds the title bar as a label whose own pixmap is the coloured background, with four child
 * labels laid over it. The file icon and name sit at the left, then a stretch, then the state icon
 * and text at the right. setPrintState stores the state and redraws the background, icon and text
 * together. setFileName and setStateText change only their own text, so a text set by setStateText
 * lasts until the next setPrintState.
 */
#include "mytittlelabel.h"

#include "shellresources.h"

#include <QHBoxLayout>

MyTittleLabel::MyTittleLabel(QWidget *parent)
    : QLabel(parent)
    , m_fileNameLabel(new QLabel(this))
    , m_stateLabel(new QLabel(this))
    , m_fileIconLabel(new QLabel(this))
    , m_stateIconLabel(new QLabel(this))
{
    // The bar starts drawn as state 0, stopped, which matches the default of m_state.
    setPixmap(resourcePixmap(QStringLiteral(":/image/tittle_red.png")));
    setMargin(0);
    setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);"));

    const QString textSheet = QStringLiteral("font:20pt ;color :white;background-color:transparent;");
    m_fileNameLabel->setAlignment(Qt::AlignCenter);
    // A label's name comes from a stick or a host: shown as written, never read as markup.
    m_fileNameLabel->setTextFormat(Qt::PlainText);
    // This placeholder shows until setFileName replaces it.
    m_fileNameLabel->setText(QStringLiteral("File Name"));
    m_fileNameLabel->setStyleSheet(textSheet);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setText(tr("Stopped"));
    m_stateLabel->setStyleSheet(textSheet);
    m_fileIconLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/tittle_file.png")));
    m_stateIconLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/tittle_stop.png")));

    auto *layout = new QHBoxLayout(this);
    // The margins are 20 pixels at the left and 50 at the right. The stretch added below pushes
    // the state icon and text against the right margin.
    layout->setContentsMargins(20, 0, 50, 0);
    layout->addWidget(m_fileIconLabel);
    layout->addWidget(m_fileNameLabel);
    layout->addStretch();
    layout->addWidget(m_stateIconLabel);
    layout->addWidget(m_stateLabel);
}

void MyTittleLabel::setPrintState(int state)
{
    m_state = state;
    redraw();
}

void MyTittleLabel::setFileName(const QString &name)
{
    m_fileNameLabel->setText(name);
}

void MyTittleLabel::setStateText(const QString &text)
{
    m_stateLabel->setText(text);
}

void MyTittleLabel::redraw()
{
    // Any state other than 1 or 2, including values out of range, is drawn as stopped.
    QString text = tr("Stopped");
    QString background = QStringLiteral(":/image/tittle_red.png");
    QString icon = QStringLiteral(":/image/tittle_stop.png");
    if (m_state == 1) {
        // Low ink keeps the stop icon and changes only the text and the background.
        text = tr("Low Ink");
        background = QStringLiteral(":/image/tittle_orange.png");
    } else if (m_state == 2) {
        text = tr("Printing");
        background = QStringLiteral(":/image/tittle_green.png");
        icon = QStringLiteral(":/image/tittle_print.png");
    }
    m_stateLabel->setText(text);
    setPixmap(resourcePixmap(background));
    m_stateIconLabel->setPixmap(resourcePixmap(icon));
}
