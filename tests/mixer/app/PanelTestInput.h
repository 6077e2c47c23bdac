#pragma once
// What the panel tests do to the program's widgets: a click near a button's
// left edge (where its check mark or text starts) and letting the event loop
// run for a while, so timers and queued signals take effect.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <chrono>
#include <thread>

namespace lmx::apptest {

inline void Click(QAbstractButton* B) { QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2)); }

inline void Settle(std::chrono::milliseconds For) {
    const auto End = std::chrono::steady_clock::now() + For;
    while (std::chrono::steady_clock::now() < End) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Serves the event loop until Done() holds or For has passed; answers Done().
template <class F> bool SettleUntil(F Done, std::chrono::milliseconds For) {
    const auto End = std::chrono::steady_clock::now() + For;
    while (!Done() && std::chrono::steady_clock::now() < End) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Done();
}

}  // namespace lmx::apptest
