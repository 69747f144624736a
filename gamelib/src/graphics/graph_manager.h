// The graph manager: graphs, drawing and fonts go up after every screen-mode
// change and down before the next one; and its steps in the library's start-up.
#pragma once

namespace gamelib {

int InitGraphManager();   // after every screen-mode change
void TermGraphManager();  // before a screen-mode change and at shutdown
void InstallDefaultGraphRestore();
// The first use of the drawing layer at start-up: a draw-target graph is made,
// selected and thrown away again.
void FirstDrawingUse();

}  // namespace gamelib
