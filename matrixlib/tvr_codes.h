#pragma once
// Codes of the matrix manager. Hosts and the model library pass these to SetVarState,
// SetRowType and MakeNonLinearTerm; they are also the codes written in model files.

/// Variable states (ILPVariable::SetVarState).
enum TVRVarState : int {
    TVR_VAR_NORMAL = 0, ///< default of a new variable: determined by the model's rows
    TVR_VAR_FREE = 1,   ///< an independent variable the optimiser may move within its bounds
    TVR_VAR_DEPENDENT =
        2, ///< made dependent when another variable takes its fixed role: computed, not chosen
    TVR_VAR_FIXED = 3,     ///< held at its current value
    TVR_VAR_STEPPED = 203, ///< free, but each solver move is limited by the step bound
};

/// Row types (ILPEquation::SetRowType). A new row is an equality.
enum TVRRowType : int {
    TVR_ROW_EQUAL = 2,         ///< sum = RHS (default)
    TVR_ROW_LESS_EQUAL = 3,    ///< sum <= RHS
    TVR_ROW_GREATER_EQUAL = 4, ///< sum >= RHS
    TVR_ROW_FREE = 5,          ///< no sense: an objective or a reporting row
};

/// Built-in nonlinear term kinds (ITVRModelBuilder::MakeNonLinearTerm).
enum TVRTermKind : short {
    TVR_TERM_PRODUCT = 1, ///< coefficient x product of its variables (a variable may repeat)
};

/// Bounds of a new variable and the "no bound" markers.
constexpr double TVR_INFINITY = 1e20;
constexpr double TVR_DEFAULT_LOWER_BOUND = 0.0;
constexpr double TVR_DEFAULT_UPPER_BOUND = 1e20;
constexpr double TVR_DEFAULT_STEP_BOUND = 1e20;
