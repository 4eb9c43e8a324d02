#pragma once

#include <QString>

#include <functional>

// The one door every reload passes through, whatever asks for it (the window's controls, a
// drop, the history's steps and player, the file follower). Keeps reloads from nesting. A reload
// may spin an event loop of its own before it ends (the error box of a failed reload is modal; so
// is a progress dialog), and every event that reaches the window in there (each step of a resize
// drag, say) would start the next reload inside it, one box over the other until the stack runs
// out. While the gate is busy, a reload asked for is not run but noted; once the running one has
// ended, one reload of the state as it is then stands for all that were noted.
class TReloadGate {
public:
    // Runs `reload` unless the gate is busy, in which case it is only noted. While `reload` runs
    // the gate is busy; afterwards `catchUp` runs once if anything was noted meanwhile, and again
    // for what was noted during that, until nothing more is. Neither may throw.
    void Request(const std::function<void()> &reload, const std::function<void()> &catchUp);

    // Whether a reload (or anything holding a TBusy) is running.
    bool Busy() const { return FDepth > 0; }
    // Whether a reload was asked for while busy and has not been caught up with yet.
    bool Pending() const { return FPending; }

    // Keeps the gate busy for its lifetime, for work other than a reload that spins an event
    // loop. Requests made meanwhile are caught up with by the Request that holds the gate, or,
    // if none does, stay pending for the next.
    class TBusy {
    public:
        explicit TBusy(TReloadGate &gate)
            : FGate(gate) {
            ++FGate.FDepth;
        }
        ~TBusy() { --FGate.FDepth; }
        TBusy(const TBusy &) = delete;
        TBusy &operator=(const TBusy &) = delete;

    private:
        TReloadGate &FGate;
    };

    // The reload itself, while it reads: a reload of another text asked for from the events its
    // progress lets through is kept, and run once when the running one has succeeded. A
    // cancelled or failed reload drops it: it would read the same files again.
    bool Reading() const { return FReading; }
    // While reading: keeps `text` as the reload to run afterwards and returns true.
    bool Defer(const QString &text);
    // The text kept by Defer(), emptied; empty when none was.
    QString TakeDeferred();
    void DropDeferred() { FDeferred.clear(); }

    // Marks a reload as reading for as long as it lives; the gate is busy meanwhile.
    class TReading {
    public:
        explicit TReading(TReloadGate &gate)
            : FBusy(gate)
            , FGate(gate) {
            FGate.FReading = true;
            FGate.FDeferred.clear(); // one kept by a reload that failed is dropped with it
        }
        ~TReading() { FGate.FReading = false; }
        TReading(const TReading &) = delete;
        TReading &operator=(const TReading &) = delete;

    private:
        TBusy FBusy;
        TReloadGate &FGate;
    };

private:
    int FDepth = 0;
    bool FPending = false;
    bool FReading = false;
    QString FDeferred;
};
