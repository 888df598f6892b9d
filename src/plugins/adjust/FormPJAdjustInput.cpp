// The adjustment panel's input: how presses, keys, wheel turns and focus on
// a gain row's slider and step buttons start an adjustment, and decide (send)
// or cancel it.
#include "FormPJAdjust.h"

#include "CGainInfo.h"
#include "CGeneralSlider.h"
#include "ExceptionTrace.h"
#include "LogCategories.h"
#include "QPushButtonEx.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Keys that move a slider start an adjustment; Tab and the modifiers leave it
// running; any other key cancels it.
enum class SliderKey { Moves, Ignored, Cancels };

SliderKey sliderKeyKind(int key)
{
    if (key >= Qt::Key_Home && key <= Qt::Key_PageDown)
        return SliderKey::Moves;
    if (key == Qt::Key_Tab || (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr)
        return SliderKey::Ignored;
    return SliderKey::Cancels;
}

} // namespace

// Called once per gain row. Each lambda captures the row's gain type by value, so one handler set
// serves all six rows and learns which row fired. The sub value is always 0 here.
void FormPJAdjust::f_ConnectGainRow(const GainRow& row)
{
    const int type = row.type;
    CGeneralSlider* slider = row.slider;
    connect(slider, &CGeneralSlider::mousePressed, this,
            [this, type](QMouseEvent* e) { f_OnSliderMousePressed(type, 0, e); });
    connect(slider, &CGeneralSlider::mouseReleased, this,
            [this, type](QMouseEvent* e) { f_OnSliderMouseReleased(type, 0, e); });
    connect(slider, &CGeneralSlider::keyPressed, this, [this, type](QKeyEvent* e) { f_OnSliderKeyPressed(type, 0, e); });
    connect(slider, &CGeneralSlider::keyReleased, this,
            [this, type](QKeyEvent* e) { f_OnSliderKeyReleased(type, 0, e); });
    connect(slider, &CGeneralSlider::focusIn, this, [this, type](QFocusEvent* e) { f_OnSliderGotFocus(type, 0, e); });
    connect(slider, &CGeneralSlider::focusOut, this, [this, type](QFocusEvent* e) { f_OnSliderLostFocus(type, 0, e); });
    connect(slider, &CGeneralSlider::wheelMoved, this,
            [this, type](QWheelEvent* e) { f_OnSliderWheelMoved(type, 0, e); });
    connect(slider, &QSlider::valueChanged, this, [this, type](int value) { f_OnSliderValueChanged(type, value); });

    for (QPushButtonEx* button : {row.decrement, row.increment}) {
        // True only for the row's increment button. The `[=]` lambdas capture this flag and the
        // button pointer per loop pass, so each button reports its own direction.
        const bool up = button == row.increment;
        connect(button, &QPushButtonEx::mousePressed, this,
                [=](QMouseEvent* e) { f_OnSpinButtonMousePressed(type, 0, up, button, e); });
        connect(button, &QPushButtonEx::mouseReleased, this,
                [=](QMouseEvent* e) { f_OnSpinButtonMouseReleased(type, 0, up, button, e); });
        connect(button, &QPushButtonEx::keyPressed, this,
                [=](QKeyEvent* e) { f_OnSpinButtonKeyPressed(type, 0, up, button, e); });
        connect(button, &QPushButtonEx::keyReleased, this,
                [=](QKeyEvent* e) { f_OnSpinButtonKeyReleased(type, 0, up, button, e); });
        connect(button, &QPushButtonEx::focusOut, this,
                [=](QFocusEvent* e) { f_OnSpinButtonLostFocus(type, 0, up, button, e); });
    }
}

// Starts or continues an adjustment and records which gain key it belongs to.
void FormPJAdjust::f_StartAdjustControl(int type, int sub)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_StartAdjustControl type[%d] sub[%d]", type, sub);
    // A start during an adjustment (a held key's repeat) goes on with it: the
    // offset of several targets keeps what it has, the slider's own move of
    // this press included. At rest their slider stands at 0.
    if (!m_blnAdjusting) {
        // The selection is sorted because f_GetTarget returns ids in the selection model's order.
        // Sorted lists let f_ReadTargets treat the same set picked in another order as unchanged,
        // e.g. {5, 2} and {2, 5}.
        f_GetTarget(&m_AdjustSelection);
        std::sort(m_AdjustSelection.begin(), m_AdjustSelection.end());
    }
    m_blnAdjusting = true;
    // A new start clears an earlier "ended" mark, so this adjustment's release sends again.
    m_blnAdjustEnded = false;
    m_AdjustingKey = CGainInfo::Key(type, sub);
}

// The held value was meant for the targets, and in the mode, of the
// selection it started with; sent to another, a value would become an
// offset or an offset a value, and reach projectors never adjusted. It ends
// here: nothing more steps, and its release sends nothing.
bool FormPJAdjust::f_ReadTargets()
{
    // The target list is refreshed on every call, even when no adjustment runs. The compare below
    // only matters while one does.
    f_GetTarget(m_pTargetList);
    if (!m_blnAdjusting)
        return false;
    QList<int> selection = *m_pTargetList;
    std::sort(selection.begin(), selection.end());
    if (selection == m_AdjustSelection)
        return false;
    qCDebug(lcAdjust, "FormPJAdjust: the selection changed during an adjustment; it ends unsent");
    // Both timers stop so no held button or wheel run keeps stepping a slider that is no longer
    // meant for these targets. m_blnAdjustEnded then makes the later release decide nothing.
    m_pTimerStepChange->stop();
    m_pTimerMouseWheel->stop();
    m_blnAdjusting = false;
    m_blnAdjustEnded = true;
    return true;
}

void FormPJAdjust::f_DecideAdjustControl(int type, int sub)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_DecideAdjustControl type[%d] sub[%d]", type, sub);
    RunTraced([&] {
        // The ended mark is copied before both flags are cleared, so the next adjustment always
        // starts clean.
        const bool ended = m_blnAdjustEnded;
        // m_blnAdjusting is cleared before f_SetData, which treats an adjustment under way as "not
        // the same target". Clearing it first lets the one target's stored value take the sent
        // value. After the send, f_UpdateParam no longer keeps this row, so the row is redrawn: a
        // relative slider goes back to 0.
        m_blnAdjusting = false;
        m_blnAdjustEnded = false;
        const GainRow* row = f_Gain(type);
        if (row && !ended)
            f_SetData(row->command, nullptr, false);
        f_UpdateParam();
    });
}

void FormPJAdjust::f_CancelAdjustControl(int type, int sub)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_CancelAdjustControl type[%d] sub[%d]", type, sub);
    RunTraced([&] {
        // A cancel sends nothing. f_UpdateParam rewrites the row from the stored value, or from 0
        // for offsets, which undoes whatever the slider moved to.
        m_blnAdjusting = false;
        f_UpdateParam();
    });
}

void FormPJAdjust::f_OnSliderMousePressed(int type, int sub, QMouseEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSliderMousePressed type[%d] button[%d]", type, int(event->button()));
    // Left press starts and right press cancels. Other buttons are ignored, and only a left
    // release decides.
    if (event->button() == Qt::LeftButton)
        f_StartAdjustControl(type, sub);
    else if (event->button() == Qt::RightButton)
        f_CancelAdjustControl(type, sub);
}

void FormPJAdjust::f_OnSliderMouseReleased(int type, int sub, QMouseEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSliderMouseReleased type[%d] button[%d]", type, int(event->button()));
    if (event->button() == Qt::LeftButton)
        f_DecideAdjustControl(type, sub);
}

void FormPJAdjust::f_OnSliderKeyPressed(int type, int sub, QKeyEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSliderKeyPressed type[%d] key[%x]", type, event->key());
    switch (sliderKeyKind(event->key())) {
    case SliderKey::Moves:
        // A held key's repeat goes on with an adjustment but starts none:
        // the one it began was decided, cancelled or ended meanwhile.
        if (event->isAutoRepeat() && !m_blnAdjusting)
            f_CancelAdjustControl(type, sub);
        else
            f_StartAdjustControl(type, sub);
        break;
    case SliderKey::Ignored:
        break;
    case SliderKey::Cancels:
        f_CancelAdjustControl(type, sub);
        break;
    }
}

void FormPJAdjust::f_OnSliderKeyReleased(int type, int sub, QKeyEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSliderKeyReleased type[%d] key[%x]", type, event->key());
    const GainRow* row = f_Gain(type);
    // While the slider holds the mouse or keyboard grab (a drag in progress), a key release
    // decides nothing; the grab's own release does.
    if (!m_blnAdjusting || !row || event->isAutoRepeat() || QWidget::mouseGrabber() == row->slider
        || QWidget::keyboardGrabber() == row->slider)
        return;
    f_DecideAdjustControl(type, sub);
}

void FormPJAdjust::f_OnSliderLostFocus(int type, int sub, QFocusEvent*)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSliderLostFocus type[%d]", type);
    // Losing focus mid-adjustment cancels rather than sends.
    if (m_blnAdjusting)
        f_CancelAdjustControl(type, sub);
}

void FormPJAdjust::f_OnSliderGotFocus(int type, int, QFocusEvent*)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSliderGotFocus type[%d]", type);
}

void FormPJAdjust::f_OnSliderWheelMoved(int type, int sub, QWheelEvent*)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSliderWheelMoved type[%d]", type);
    // A run of steps less than 100 ms apart is one adjustment, sent once.
    m_pTimerMouseWheel->stop();
    if (!m_blnAdjusting)
        f_StartAdjustControl(type, sub);
    m_pTimerMouseWheel->start();
}

void FormPJAdjust::f_On_TimerMouseWheel()
{
    // Splits the key as laid out by CGainInfo::Key ((type << 8) + sub). For example, 0x0300 gives
    // type 3, sub 0.
    const int type = (m_AdjustingKey >> 8) & 0xFF;
    const int sub = m_AdjustingKey & 0xFF;
    // If no adjustment runs by the time the timer fires, one is started, so the run of wheel steps
    // always ends in a decide.
    if (!m_blnAdjusting)
        f_StartAdjustControl(type, sub);
    f_DecideAdjustControl(type, sub);
}

void FormPJAdjust::f_OnSliderValueChanged(int type, int value)
{
    const GainRow* row = f_Gain(type);
    if (!row)
        return;
    // m_AdjustingKey is not cleared when an adjustment ends. So later changes to that row's
    // slider, including those written by f_UpdateParam, still update m_AdjustedValue.
    if (m_AdjustingKey == CGainInfo::Key(type, 0))
        m_AdjustedValue = value;
    // This runs for every change, including programmatic setValue calls, so the number and the
    // bold default mark always follow the slider.
    f_SetValueStringInt(row->value, value);
    f_ChangeDefaultValueView(type, 0, value);
}

// A step button steps once at once and every 100 ms while held; the value is
// sent once, when it is let go.
void FormPJAdjust::f_StartStepping(int type, int sub, bool increment)
{
    const GainRow* row = f_Gain(type);
    if (!row)
        return;
    // The slider and direction are kept for f_On_TimerStepChange, which reads only these two
    // fields.
    m_pStepSlider = row->slider;
    m_blnStepIncrement = increment;
    f_StartAdjustControl(type, sub);
    // One step happens at once and then one every 100 ms. For example, a 350 ms hold gives the
    // immediate step plus three timer steps, i.e. four singleSteps.
    f_On_TimerStepChange();
    m_pTimerStepChange->start();
}

void FormPJAdjust::f_OnSpinButtonMousePressed(int type, int sub, bool increment, QWidget* button,
                                              QMouseEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSpinButtonMousePressed type[%d] up[%d] button[%d]", type, int(increment),
            int(event->button()));
    if (event->button() == Qt::LeftButton) {
        if (m_blnAdjusting) {
            // A press during an adjustment starts no second run of steps. It only makes sure the
            // mouse is grabbed.
            if (!QWidget::mouseGrabber())
                button->grabMouse();
            return;
        }
        f_StartStepping(type, sub, increment);
        // With the grab, the release reaches this button even if the pointer has left it, so the
        // run of steps always ends.
        button->grabMouse();
    } else if (event->button() == Qt::RightButton) {
        m_pTimerStepChange->stop();
        f_CancelAdjustControl(type, sub);
    }
}

void FormPJAdjust::f_OnSpinButtonMouseReleased(int type, int sub, bool increment, QWidget* button,
                                               QMouseEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSpinButtonMouseReleased type[%d] up[%d] button[%d]", type,
            int(increment), int(event->button()));
    if (event->button() != Qt::LeftButton)
        return;
    // The grab is released before deciding, so a second press starts from a normal mouse state.
    if (QWidget::mouseGrabber() == button)
        button->releaseMouse();
    if (m_blnAdjusting) {
        m_pTimerStepChange->stop();
        f_DecideAdjustControl(type, sub);
    }
}

void FormPJAdjust::f_OnSpinButtonKeyPressed(int type, int sub, bool increment, QWidget*, QKeyEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSpinButtonKeyPressed type[%d] up[%d] key[%x]", type, int(increment),
            event->key());
    // Space acts as a held press and Escape cancels. Other keys are left to the button.
    if (event->key() == Qt::Key_Space) {
        // A held key's repeat starts nothing (see f_OnSliderKeyPressed).
        if (!m_blnAdjusting && !event->isAutoRepeat())
            f_StartStepping(type, sub, increment);
    } else if (event->key() == Qt::Key_Escape) {
        m_pTimerStepChange->stop();
        f_CancelAdjustControl(type, sub);
    }
}

void FormPJAdjust::f_OnSpinButtonKeyReleased(int type, int sub, bool increment, QWidget* button, QKeyEvent* event)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSpinButtonKeyReleased type[%d] up[%d] key[%x]", type, int(increment),
            event->key());
    // While this button holds the mouse grab, the mouse release decides, so a Space release would
    // otherwise send twice.
    if (QWidget::mouseGrabber() == button || event->key() != Qt::Key_Space || event->isAutoRepeat())
        return;
    m_pTimerStepChange->stop();
    f_DecideAdjustControl(type, sub);
}

void FormPJAdjust::f_OnSpinButtonLostFocus(int type, int sub, bool increment, QWidget* button, QFocusEvent*)
{
    qCDebug(lcAdjust, "FormPJAdjust::f_OnSpinButtonLostFocus type[%d] up[%d]", type, int(increment));
    // Focus loss ends a held step run unsent and gives up the grab.
    if (QWidget::mouseGrabber() == button)
        button->releaseMouse();
    if (m_blnAdjusting) {
        m_pTimerStepChange->stop();
        f_CancelAdjustControl(type, sub);
    }
}

void FormPJAdjust::f_On_TimerStepChange()
{
    // m_pStepSlider stays null until the first step button is used.
    if (!m_pStepSlider)
        return;
    if (m_blnStepIncrement)
        f_SetValueIncrement(m_pStepSlider);
    else
        f_SetValueDecrement(m_pStepSlider);
}

void FormPJAdjust::f_SetValueIncrement(QSlider* slider)
{
    // QSlider clamps setValue to its range. At the maximum a step changes nothing, and no
    // valueChanged follows.
    slider->setValue(slider->value() + slider->singleStep());
}

void FormPJAdjust::f_SetValueDecrement(QSlider* slider)
{
    slider->setValue(slider->value() - slider->singleStep());
}
