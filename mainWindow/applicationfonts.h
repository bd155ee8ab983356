#ifndef APPLICATIONFONTS_H
#define APPLICATIONFONTS_H

#include <QStringList>

// The fonts installed with the application in "fonts/", registered once at start-up by the main window.
extern QStringList appFontFamilies; // first family of each accepted font file, in directory order
extern QString fontLanguageFile; // "SysLanguage"/"language" as read by loadApplicationFonts

// Registers every readable file of "fonts/" with the font database and fills the two values above. A collection
// naming more faces than any real one is left out.
void loadApplicationFonts();

#endif // APPLICATIONFONTS_H
