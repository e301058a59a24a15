#pragma once

// Where the operator is: the open side panel, and within each panel the function that decides what the keys mean.

enum class PanelFunction { Technique, ProbeInfo, Calibration, Filters, Underlays, Alarms, Display, Tools };

enum class TechFunction { Idle, AppList, TechList, TechView };

enum class CalibrationFunction {
    Idle,
    Rotating,
    Scaling,
    ConfiguringConductivity,
    ConfiguringLiftoff,
    ConfiguringEncoder,
    ConfiguringDepthCurves,
    CalibratingDepthCurves,
};

enum class ToolsFunction { Idle, ToolsEdit, Measurements, SweptFrequency, NoiseTesting, IsoTesting };

enum class FilterFunction { Idle, ConfiguringFilters, ConfiguringMix };

/// What the keys do while acquiring. Holding Select goes from one to the other.
enum class AcqFunction { Normal, Calibration };
