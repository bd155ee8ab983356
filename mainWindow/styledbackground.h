#ifndef STYLEDBACKGROUND_H
#define STYLEDBACKGROUND_H

class QWidget;

// Paints widget's style-sheet background and border, which a plain QWidget subclass does not draw by itself;
// called from the widget's paintEvent.
void paintStyledBackground(QWidget *widget);

#endif // STYLEDBACKGROUND_H
