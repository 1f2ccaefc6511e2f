// The geometry suites: real math, Bézier curves, art transformation and hit testing.
#pragma once

#include "document/document.h"
#include "host/suites_geometry.h"

namespace rvhost {

// Declares the suites for geometry: two that compute from their arguments alone and two that act
// on a document. The first two have no members and need no setup. A matrix is usually built with a
// Set call, extended with Concat calls in the order the steps should happen, and then used on
// points with MatrixTransformPoint or on art with TransformArt.
class DocRealMathSuite final : public ai::RealMathSuite {
  public:
    ai::Real PointDistance(const ai::RealPoint& a, const ai::RealPoint& b) override;
    ai::Real PointAngle(const ai::RealPoint& a, const ai::RealPoint& b) override;
    ai::Real DegreeToRadian(ai::Real degrees) override;
    ai::Real RadianToDegree(ai::Real radians) override;
    ai::Real Sin(ai::Real radians) override;
    ai::Real Cos(ai::Real radians) override;
    ai::Real RoundToMultiple(ai::Real value, ai::Real multiple) override;
    ai::RealPoint PointLengthAngle(ai::Real length, ai::Real radians) override;
    ai::RealPoint AddPoints(const ai::RealPoint& a, const ai::RealPoint& b) override;
    ai::RealPoint SubtractPoints(const ai::RealPoint& a, const ai::RealPoint& b) override;
    void MatrixSetIdentity(ai::RealMatrix* m) override;
    void MatrixSetTranslate(ai::RealMatrix* m, ai::Real tx, ai::Real ty) override;
    void MatrixSetScale(ai::RealMatrix* m, ai::Real sx, ai::Real sy) override;
    void MatrixSetRotate(ai::RealMatrix* m, ai::Real radians) override;
    void MatrixConcatTranslate(ai::RealMatrix* m, ai::Real tx, ai::Real ty) override;
    void MatrixConcatScale(ai::RealMatrix* m, ai::Real sx, ai::Real sy) override;
    void MatrixConcatRotate(ai::RealMatrix* m, ai::Real radians) override;
    // Gives the matrix that applies a and then b.
    void MatrixConcat(const ai::RealMatrix& a, const ai::RealMatrix& b,
                      ai::RealMatrix* result) override;
    ai::RealPoint MatrixTransformPoint(const ai::RealMatrix& m, const ai::RealPoint& p) override;
};

// Has no state: results depend on the curve and t passed in.
class DocRealBezierSuite final : public ai::RealBezierSuite {
  public:
    ai::RealPoint PointOnBezier(const ai::Bezier& b, ai::Real t) override;
    // Splits b at t into the part up to t and the part from t on.
    void DivideBezier(const ai::Bezier& b, ai::Real t, ai::Bezier* before,
                      ai::Bezier* after) override;
};

// Takes the same matrix type that DocRealMathSuite builds.
class DocTransformArtSuite final : public ai::TransformArtSuite {
  public:
    explicit DocTransformArtSuite(Document& doc) : doc_(doc) {}
    ai::Err TransformArt(ai::ArtHandle art, const ai::RealMatrix& matrix, ai::Real lineScale,
                         int32_t flags) override;

  private:
    // Not owned; the document must outlive the suite.
    Document& doc_;
};

// Searches the document given at construction, so no art handle is passed in.
class DocHitTestSuite final : public ai::HitTestSuite {
  public:
    explicit DocHitTestSuite(Document& doc) : doc_(doc) {}
    ai::Err HitTest(const ai::RealPoint& point, int32_t request, ai::Real tolerance,
                    ai::HitData* result) override;

  private:
    Document& doc_;
};

} // namespace rvhost
