#pragma once
// What a control surface asks of a ruled scale beside it: which way it runs
// and the stretch of the ruled view it rules. The ruler views implement it;
// the surface binds them by path and sets their range whenever its plot
// rectangle changes.
//
// Threads: the user-interface thread only.
namespace nrv {

class CSurfaceRuler {
public:
    virtual ~CSurfaceRuler() = default;
    /// Placed left or right of the ruled view (rules the y axis).
    virtual bool isRulerVertical() const = 0;
    /// The ruled stretch from start to end in the ruled view's pixels; the
    /// ruler lays itself out again and queues its area for an update.
    virtual void setRuledRange(double start, double end) = 0;
};

} // namespace nrv
