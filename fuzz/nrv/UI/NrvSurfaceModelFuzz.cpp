// The control surface model driven headless by an arbitrary program:
// band counts as presets and automation deliver them (0 up to thousands,
// negative), drawn points anywhere, hit tests, hover and slider-track
// redraws, selection clicks and steps, key switches and removals, in band
// and in simple XY mode. After every step the drawing order
// covers the live points and, once invalid references are dropped, the
// selection holds only live points. ASan sees bad accesses.
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t byte() { return n ? (--n, *p++) : 0; }
    std::int32_t i16() { return std::int16_t(byte() | (byte() << 8)); }
    double coord() { return double(i16()) / 8.0; }
};
} // namespace

// Runs the input as a program: each step takes a layer, an operation and its operands, then the
// invariants are checked. Every step consumes input, so the size limit also bounds the number of
// steps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 2048)
        return 0;
    using Ref = nrv::CControlSurfaceStructs::CPointRef;
    std::unique_ptr<nrv::CControlSurface> s(new nrv::CControlSurface);
    s->addLayer(nrv::CTextString("sliders"));
    s->addLayer(nrv::CTextString("underlays"));
    s->layerAt(0)->isEditable = true;
    // Must succeed before the loop, which dereferences getSelection() after every step.
    if (nrv::CError* error = s->switchSelection()) {
        delete error;
        std::abort();
    }
    Reader r{data, size};
    while (r.n) {
        const std::int32_t layer = r.byte() % 3; // 2 is no layer
        switch (r.byte() % 12) {
        case 0:
            // The remainder keeps its sign, so counts run from -2999 to 2999; -4000 becomes -1000.
            // An error is an accepted answer and is just deleted.
            delete s->setPointCount(layer, r.i16() % 3000);
            break;
        case 1: {
            nrv::CControlSurfaceStructs::CGraphPoint g;
            g.x = r.coord(), g.y = r.coord(), g.ref = Ref{layer, r.i16()};
            // A 16 by 16 square centred on the point.
            g.hitRect = {g.x - 8, g.y - 8, 16, 16};
            if (s->graphPoints.size() < 4096)
                s->graphPoints.push_back(g);
            break;
        }
        case 2:
            (void)s->hitTest(r.coord(), r.coord(), r.byte() & 1, r.byte() & 1, r.coord(), r.byte() & 1);
            break;
        case 3: {
            s->updateHover(r.coord(), r.coord());
            s->trackDrawnPointChanges();
            const std::int32_t track = r.i16();
            // The guard avoids a remainder by zero, and the remainder keeps the element index in
            // range. The stored track index is arbitrary and need not name an existing track.
            if (!s->drawnPointStates.empty())
                s->drawnPointStates[std::size_t(r.byte()) % s->drawnPointStates.size()].trackIndex = track;
            if (s->sliderTracks.size() < 64) {
                nrv::CControlSurfaceStructs::CSliderTrack t;
                t.rect = {r.coord(), r.coord(), r.coord(), r.coord()};
                t.ref = Ref{layer, r.i16()};
                s->sliderTracks.push_back(t);
            }
            break;
        }
        case 4:
            delete s->getSelection()->selectAt(r.coord(), r.coord(), r.byte() & 1, r.byte() & 1);
            break;
        case 5:
            delete s->getSelection()->selectNeighbour((r.byte() & 1) ? 1 : -1);
            break;
        case 6:
            s->getSelection()->add(Ref{layer, r.i16()}, r.byte() & 1);
            break;
        case 7:
            // Only four keys exist, so a program often returns to a selection it used before.
            s->selectionKey = nrv::CTextString(("Group=" + std::to_string(r.byte() % 4)).c_str());
            delete s->switchSelection();
            break;
        case 8:
            delete s->removePoint(Ref{layer, r.i16()}, r.byte() & 1, -1, true);
            break;
        case 9:
            s->setLayerSorted(layer, r.byte() & 1), s->setLayerVertical(layer, r.byte() & 1);
            s->isSliderMode = r.byte() & 1;
            s->isSimpleXYMode = r.byte() & 1, s->isDirectXYList = r.byte() & 1;
            break;
        case 10: {
            // The move and the rewrite mark are both pending when commitEdits runs, and they may
            // name different points or none that exist.
            nrv::CControlSurfaceStructs::CPointMove m;
            m.ref = Ref{layer, r.i16()}, m.dy = r.coord(), m.moveY = true;
            s->queueMove(m);
            s->markPointForRewrite(Ref{layer, r.i16()});
            delete s->commitEdits();
            break;
        }
        default:
            s->currentPoint = Ref{layer, r.i16()};
            break;
        }
        // A negative pointCount that was stored would fail here as well, since the sizes are
        // compared as signed numbers.
        for (std::int32_t l = 0; l < s->layerCount(); ++l)
            if (std::int32_t(s->layerAt(l)->order.size()) != s->layerAt(l)->pointCount)
                std::abort();
        // Steps may shrink a layer under the selection: with point 7 selected, going from 10
        // points to 3 leaves a stale reference. It has to be dropped before the check below.
        s->getSelection()->dropInvalid();
        for (const Ref& ref : s->getSelection()->items(false))
            if (!s->isValidPointRef(ref))
                std::abort();
    }
    return 0;
}
