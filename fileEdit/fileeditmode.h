#ifndef FILEEDITMODE_H
#define FILEEDITMODE_H

// How the label editor page is opened.
enum FileEditMode {
    EditCurrentFile = 0, // the current label, from the main window
    EditListedFile = 1, // a label of the file list
    NewListedFile = 2, // a new label, from the file list
    NewFile = 3, // a new label, from the main window
};

#endif // FILEEDITMODE_H
