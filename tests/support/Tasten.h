#pragma once
// A key pressed and released on a widget, delivered as the application
// delivers a real one (its event filters first).
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void tasteDruecken(QWidget* w, int taste, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, taste, mod);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, mod);
    QApplication::sendEvent(w, &los);
}
