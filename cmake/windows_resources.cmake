# The Windows programs' resources: the icon, rendered at build time from the drawing in
# docs/install by packaging/windows/make_icon.py; the manifest (each monitor's DPI); and a
# version resource (product, version, description, copyright) from project(). Built with
# the cross toolchain's resource compiler (windres).
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(axisprobe_windows_icon ${PROJECT_BINARY_DIR}/windows/axisprobe.ico)
add_custom_command(OUTPUT ${axisprobe_windows_icon}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/windows/make_icon.py
        ${PROJECT_SOURCE_DIR}/docs/install/axisprobe.svg ${axisprobe_windows_icon}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/make_icon.py
        ${PROJECT_SOURCE_DIR}/docs/install/axisprobe.svg
    COMMENT "Rendering the Windows icon")
add_custom_target(axisprobe_windows_icon DEPENDS ${axisprobe_windows_icon})

# axisprobe_windows_resources(TARGET DESCRIPTION): the icon, manifest and version resource
# of the program TARGET, described by DESCRIPTION in Explorer.
function(axisprobe_windows_resources target description)
    set(program ${target})
    set(icon_file ${axisprobe_windows_icon})
    set(manifest_file ${PROJECT_SOURCE_DIR}/packaging/windows/axisprobe.manifest)
    set(rc ${PROJECT_BINARY_DIR}/windows/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS "${axisprobe_windows_icon};${manifest_file}")
    add_dependencies(${target} axisprobe_windows_icon)
endfunction()
