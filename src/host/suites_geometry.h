// Geometry suites: real math, Bézier curves, art transformation and hit testing.
#pragma once

#include "host/result.h"
#include "host/types.h"

namespace ai {

class RealMathSuite {
  public:
    static constexpr const char* kName = "AI Real Math Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~RealMathSuite() = default;

    virtual Real PointDistance(const RealPoint& a, const RealPoint& b) = 0;
    // Angle of the vector from a to b in radians, -π..π.
    virtual Real PointAngle(const RealPoint& a, const RealPoint& b) = 0;
    virtual Real DegreeToRadian(Real degrees) = 0;
    virtual Real RadianToDegree(Real radians) = 0;
    virtual Real Sin(Real radians) = 0;
    virtual Real Cos(Real radians) = 0;
    // The multiple of `multiple` nearest to value (halves away from zero).
    virtual Real RoundToMultiple(Real value, Real multiple) = 0;
    // The vector of the given length at the given angle (radians).
    virtual RealPoint PointLengthAngle(Real length, Real radians) = 0;
    virtual RealPoint AddPoints(const RealPoint& a, const RealPoint& b) = 0;
    virtual RealPoint SubtractPoints(const RealPoint& a, const RealPoint& b) = 0;

    // Matrices. Concat variants append: the result applies m first, then the new transform.
    virtual void MatrixSetIdentity(RealMatrix* m) = 0;
    virtual void MatrixSetTranslate(RealMatrix* m, Real tx, Real ty) = 0;
    virtual void MatrixSetScale(RealMatrix* m, Real sx, Real sy) = 0;
    virtual void MatrixSetRotate(RealMatrix* m, Real radians) = 0;
    virtual void MatrixConcatTranslate(RealMatrix* m, Real tx, Real ty) = 0;
    virtual void MatrixConcatScale(RealMatrix* m, Real sx, Real sy) = 0;
    virtual void MatrixConcatRotate(RealMatrix* m, Real radians) = 0;
    // *result applies first a, then b.
    virtual void MatrixConcat(const RealMatrix& a, const RealMatrix& b, RealMatrix* result) = 0;
    virtual RealPoint MatrixTransformPoint(const RealMatrix& m, const RealPoint& p) = 0;
};

class RealBezierSuite {
  public:
    static constexpr const char* kName = "AI Real Bezier Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~RealBezierSuite() = default;

    virtual RealPoint PointOnBezier(const Bezier& b, Real t) = 0;
    // de Casteljau subdivision at t into the part before and the part after.
    virtual void DivideBezier(const Bezier& b, Real t, Bezier* before, Bezier* after) = 0;
};

enum TransformFlags : int32_t {
    kTransformObjects = 0x1, // anchors and handles; stroke widths are never scaled by this flag
    kScaleLines = 0x10,      // also scale stroke widths by lineScale
};

class TransformArtSuite {
  public:
    static constexpr const char* kName = "AI Transform Art Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~TransformArtSuite() = default;
    // Transforms art (groups recursively; texts move their anchor and keep their size unless
    // the matrix scales) by matrix.
    virtual Err TransformArt(ArtHandle art, const RealMatrix& matrix, Real lineScale,
                             int32_t flags) = 0;
};

// Hit request codes.
enum HitRequest : int32_t {
    // Everything hittable: anchor points, then path outlines, then the insides of filled closed
    // paths and the bounds of texts.
    kAllHitRequest = 0,
    // Anchor points and path outlines only; no fills, no texts.
    kAllNoFillHitRequest = 11,
};

// Hit types.
enum HitType : int32_t {
    kNoHitType = -1,
    kAnchorHitType = 0,
    kSegmentHitType = 3,
    kFillHitType = 4,
    kTextHitType = 5,
};

struct HitData {
    bool hit = false;
    ArtHandle art;
    int32_t type = kNoHitType;
    // The nearest point of the art (the snapped point); without a hit, the cursor.
    RealPoint point;
    Real t = 0;
    // A hit on the curve from anchor k-1 to anchor k reports k; a hit on the closing segment of a
    // closed path reports 0. An anchor hit reports the anchor's index.
    int32_t segment = 0;
};

class HitTestSuite {
  public:
    static constexpr const char* kName = "AI Hit Test Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~HitTestSuite() = default;
    // Tests all art at point. Locked art, hidden art and art on locked or hidden layers is not
    // hit. The topmost art within tolerance (points) wins; anchors before outlines.
    virtual Err HitTest(const RealPoint& point, int32_t request, Real tolerance,
                        HitData* result) = 0;
};

} // namespace ai
