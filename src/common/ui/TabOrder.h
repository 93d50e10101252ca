#pragma once

class QWidget;

// Sets the order in which Tab walks a window's controls to the order a
// reader sees them: row by row from the top, each row from the left. Controls
// whose tops lie within half a control's height of each other share a row.
void tabOrderByPlace(QWidget* window);
