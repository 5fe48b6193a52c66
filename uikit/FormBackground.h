#pragma once

class QFrame;
class QWidget;

// The frame a kit form is drawn on: "fm_Background", filling the form
// through its layout "verticalLayout" (no spacing, no margins); a styled
// panel unless the form paints all of it by its style sheet.
QFrame* addFormBackground(QWidget* form, bool styledPanel = true);
