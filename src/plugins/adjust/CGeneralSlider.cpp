/*
 * A QSlider that re-emits its input. After the base class handles a mouse, wheel, key or focus
 * event, the slider emits a signal carrying that same event. A wheel notch moves it by only one
 * single step.
 */
#include "CGeneralSlider.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

CGeneralSlider::CGeneralSlider(QWidget* parent)
    : QSlider(parent)
{
}

CGeneralSlider::~CGeneralSlider() = default;

void CGeneralSlider::mousePressEvent(QMouseEvent* event)
{
    QSlider::mousePressEvent(event);
    // Emitted after the base handler, so a receiver sees the value the press has already set.
    emit mousePressed(event);
}

void CGeneralSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    emit mouseReleased(event);
}

void CGeneralSlider::wheelEvent(QWheelEvent* event)
{
    // A notch moves one single step, as an arrow key or a step button does,
    // not the lines a list scrolls by.
    const int lines = QApplication::wheelScrollLines();
    // The scroll-lines setting is application-wide, so it is restored right after the base
    // handler, and other widgets keep the operator's scroll rate.
    QApplication::setWheelScrollLines(1);
    QAbstractSlider::wheelEvent(event);
    QApplication::setWheelScrollLines(lines);
    emit wheelMoved(event);
}

void CGeneralSlider::keyPressEvent(QKeyEvent* event)
{
    QAbstractSlider::keyPressEvent(event);
    emit keyPressed(event);
}

void CGeneralSlider::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
    emit keyReleased(event);
}

void CGeneralSlider::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit focusIn(event);
}

void CGeneralSlider::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    emit focusOut(event);
}
