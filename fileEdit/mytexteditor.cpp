#include "mytexteditor.h"
#include "ui_mytexteditor.h"

#include "inputcontext.h"
#include "styledbackground.h"

#include <QLineEdit>

MyTextEditor::MyTextEditor(QLineEdit *target, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MyTextEditor)
    , m_target(target)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("QWidget#MyTextEditor{background-color:rgb(39,37,42);border-radius:5px;}"));
    // One line per GS1 group ("[01]95[10]AB": two lines), else the whole text; lines are plain text. Every "["
    // keeps its line, an empty group's too, so that OK gives back the text as it was.
    const QString text = target ? target->text() : QString();
    QStringList lines;
    if (text.startsWith(QLatin1Char('['))) {
        const QStringList groups = text.mid(1).split(QLatin1Char('['));
        for (const QString &group : groups)
            lines << QLatin1Char('[') + group;
    } else {
        lines << text;
    }
    ui->textEdit->setPlainText(lines.join(QLatin1Char('\n')));
    // The rest of the editor stays usable beside this window: when the field goes (the editor is left), so does it.
    if (target)
        connect(target, &QObject::destroyed, this, &QWidget::close);
}

MyTextEditor::~MyTextEditor()
{
    delete ui;
}

void MyTextEditor::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void MyTextEditor::on_okBtn_clicked()
{
    // The button takes no focus: a word still being composed ends in the lines first, else it would go with them.
    InputContext::instance()->endCompositionIn(ui->textEdit);
    if (m_target) {
        // The lines are joined as they stand: only the line breaks go, blanks and tabs stay.
        QString text = ui->textEdit->toPlainText();
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        text.remove(QChar::LineSeparator);
        text.remove(QChar::ParagraphSeparator);
        m_target->setText(text);
    }
    close();
}

void MyTextEditor::on_CancelBtn_clicked()
{
    close();
}
