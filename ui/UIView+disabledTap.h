#pragma once

#include <functional>

class QWidget;

// Runs `handler` when the user taps `view` while it is disabled, so that a greyed-out
// button can say why it does nothing. Lives as long as `view`.
void onTapWhileDisabled(QWidget *view, std::function<void()> handler);
