#pragma once

// How the editor's windows are drawn, set once before the first window is made: by the editor,
// and by the benchmarks that measure its frames so that their frames are the editor's.
namespace WindowGraphics {

// The default surface format's multisampling (`samples` of 2 or more; none below), and the scene
// graph's buffers: no depth or stencil buffer, its atlas of small images at 512 x 512. What the
// environment sets itself (QSG_NO_DEPTH_BUFFER, QSG_NO_STENCIL_BUFFER, QSG_ATLAS_WIDTH,
// QSG_ATLAS_HEIGHT) wins; an empty QSG_NO_DEPTH_BUFFER or QSG_NO_STENCIL_BUFFER gives the buffer back.
void setUp(int samples);

} // namespace WindowGraphics
