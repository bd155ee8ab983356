#include "inputcontext.h"

InputContext *InputContext::instance()
{
    static InputContext *context = new InputContext;
    return context;
}

InputContext::InputContext() = default;

void InputContext::hideInputPanel()
{
    m_panelWanted = false;
}

bool InputContext::isInputPanelVisible() const
{
    return m_panelWanted;
}
