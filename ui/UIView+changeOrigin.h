#pragma once

class QWidget;

// Moves `view` to the standard left inset: frame (8, y, its width, its height).
void changeOriginY(QWidget *view, double y);
