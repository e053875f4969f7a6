#pragma once

#include <QtGlobal>

// The views bound to a library object (the instances' IOs bound to a class's IO, the instances'
// services bound to a class's service), told of its changes by a call each: a library object is
// bound by every instance of its class, where a connection per instance and signal would cost
// memory and time. The views form a list through themselves (View has the pointers
// `_previousBound` and `_nextBound`, null while unbound): binding and unbinding allocate nothing
// and cost the same whatever the number of instances.
template <typename View>
class BoundViews
{
public:
    BoundViews() = default;
    BoundViews(const BoundViews&) = delete;
    BoundViews& operator=(const BoundViews&) = delete;

    bool isEmpty() const { return !_first; }

    void bind(View* view)
    {
        Q_ASSERT(view && !view->_previousBound && !view->_nextBound && view != _first);
        view->_nextBound = _first;
        if (_first)
            _first->_previousBound = view;
        _first = view;
    }

    // A view that is not bound here is left alone.
    void unbind(View* view)
    {
        if (!view || (!view->_previousBound && view != _first))
            return;
        for (Walk* walk = _walks; walk; walk = walk->outer) {
            if (walk->next == view)
                walk->next = view->_nextBound;
        }
        if (view->_previousBound)
            view->_previousBound->_nextBound = view->_nextBound;
        else
            _first = view->_nextBound;
        if (view->_nextBound)
            view->_nextBound->_previousBound = view->_previousBound;
        view->_previousBound = nullptr;
        view->_nextBound = nullptr;
    }

    // Calls `tell` on each view bound when the call began and still bound when its turn comes (a
    // call may unbind others; views bound meanwhile come first in the list and are not told).
    template <typename Tell>
    void tell(Tell tell)
    {
        Walk walk{_first, _walks};
        _walks = &walk;
        while (View* view = walk.next) {
            walk.next = view->_nextBound;
            tell(view);
        }
        _walks = walk.outer;
    }

    // Unbinds every view, each told first (the object goes).
    template <typename Tell>
    void unbindAll(Tell tell)
    {
        while (View* view = _first) {
            unbind(view);
            tell(view);
        }
    }

private:
    // The calls of tell under way, innermost first, each with the view it tells next: a view
    // unbound meanwhile moves it on.
    struct Walk
    {
        View* next;
        Walk* outer;
    };

    View* _first = nullptr;
    Walk* _walks = nullptr;
};
