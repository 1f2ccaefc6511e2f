// The hit test as the art kinds see it: the point and tolerance of one test, and the best hit
// found so far on the art being tested.
#pragma once

#include "host/suites_geometry.h"
#include "host/types.h"

namespace rvhost {

class HitProbe {
  public:
    // Within one art, anchors win over outlines, outlines over insides; the nearer wins within
    // a rank.
    enum Rank : int { kAnchor = 0, kOutline = 1, kInside = 2 };

    HitProbe(const ai::RealPoint& point, double tolerance, bool insides)
        : point_(point), tolerance_(tolerance), insides_(insides) {}

    const ai::RealPoint& point() const { return point_; }
    double tolerance() const { return tolerance_; }
    // False for requests that leave filled insides and text areas out.
    bool insides() const { return insides_; }

    void offer(Rank rank, double distance, const ai::HitData& data) {
        if (hit_ && (rank_ < rank || (rank_ == rank && distance_ <= distance)))
            return;
        hit_ = true;
        rank_ = rank;
        distance_ = distance;
        data_ = data;
    }

    // Starts the test of another art.
    void reset() { hit_ = false; }
    bool hit() const { return hit_; }
    const ai::HitData& data() const { return data_; }

  private:
    ai::RealPoint point_;
    double tolerance_;
    bool insides_;
    bool hit_ = false;
    int rank_ = 0;
    double distance_ = 0;
    ai::HitData data_;
};

} // namespace rvhost
