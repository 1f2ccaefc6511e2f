// Numbering that continues from the labels of the document, and renumbering a set of labels in
// a chosen order, each label keeping its fixed texts, its shape and its style.
#pragma once

#include <string>
#include <vector>

#include "labelset/label_scan.h"

namespace zor {

enum class LabelOrder {
    Creation = 0, // the order they were drawn in
    Reading = 1,  // rows from top to bottom, each from left to right
    Clockwise = 2 // around the drawing's centre, from twelve o'clock
};

// The value after the highest value of the labels (after the lowest with a negative increment),
// counted in the kind of `panelValue` when the document has labels of that kind, else in the
// kind of the first label that has a value. False when no label has a value.
bool continuedValue(const std::vector<LabelArt>& labels, const std::string& panelValue,
                    int32_t increment, std::string* next);

// Continue Numbering: the panel's value becomes the one after the labels' highest value. Shows
// an alert when `tellUser` is set and there is nothing to continue from.
ai::Err continueNumbering(bool tellUser);

// Puts the labels in the order asked for.
void orderLabels(ai::Suites& s, LabelOrder order, std::vector<LabelArt>* labels);

enum class RenumberScope { Document = 0, Selection = 1 };

struct RenumberRequest {
    RenumberScope scope = RenumberScope::Document;
    LabelOrder order = LabelOrder::Creation;
    std::string start = "1"; // a number or letters of one case
    int32_t increment = 1;
};

// The reason a request cannot be carried out, or empty.
std::string renumberProblem(const RenumberRequest& request);

// Renumbers the labels whose values are of the start value's kind (numbers, capitals or small
// letters; on unlocked layers; with the Selection scope only those selected or inside what is):
// the k-th in the order gets start + k × increment, keeps its fixed texts, and its shape
// follows the new width. Then the panel's value is the one after the last. *count receives how
// many labels were renumbered.
ai::Err renumberLabels(const RenumberRequest& request, int* count);

// Gives a label a new text, keeping its character and paragraph style, and widens or narrows
// its shape and moves its text so that the side where the poles arrive stays in place.
ai::Err retextLabel(ai::Suites& s, const LabelArt& label, const std::string& utf8);

} // namespace zor
