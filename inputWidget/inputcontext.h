#ifndef INPUTCONTEXT_H
#define INPUTCONTEXT_H

#include <qpa/qplatforminputcontext.h>

// The one object that joins the on-screen keyboard to the application's text fields. A plain process-wide
// singleton (never installed as the platform's input context); created on the first instance() call and kept
// until the process ends.
class InputContext : public QPlatformInputContext
{
    Q_OBJECT

public:
    static InputContext *instance();

    // The panel is no longer wanted: it is hidden and the input method reset.
    void hideInputPanel() override;
    bool isInputPanelVisible() const override;

private:
    InputContext();

    bool m_panelWanted = false;
};

#endif // INPUTCONTEXT_H
