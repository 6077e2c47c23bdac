# nrv_add_module(<name> DEFINITION <SharedData.xml> TAGS <tags.txt>
#                NAMESPACE <ns> RESOURCES_SOURCE <Resources.cpp>
#                (BANK_SOURCE <FactoryBank.txt> | BANK <FactoryROM.cbf>)
#                [USER_INTERFACE <UserInterface.xml>]
#                [EMBED <file>... EMBED_NAMES <name>...]
#                SOURCES <entry sources>... LIBS <libraries>...)
# One nrv plug-in module <name>.so, built the same way for every module:
# - the definition source is compiled by nrvdefc, always checked against the
#   module's tag list (a tag with no creator fails the build); so is the
#   editor's USER_INTERFACE source, embedded as "UserInterface"; both may
#   <include file="..."/> the framework's shared sources (libnrv/Definitions/,
#   such as the standard windows' run-time templates);
# - the factory bank is generated from BANK_SOURCE by nrv_make_bank, or taken
#   from BANK (the output of the module's own generator in the same folder);
# - the compiled definition ("SharedData"), the bank ("FactoryROM") and any
#   EMBED files are embedded into the object library <lower-case name>_resources
#   (namespace <ns>, with RESOURCES_SOURCE), which the module and the tests
#   that load the same definitions share;
# - the module links the framework's global allocation operators and the
#   editors' generated fonts and image sets, and binds the editor's system
#   libraries lazily (lmx_bind_lazily).
function(nrv_add_module name)
  cmake_parse_arguments(A "" "DEFINITION;TAGS;NAMESPACE;RESOURCES_SOURCE;BANK_SOURCE;BANK;USER_INTERFACE"
                        "EMBED;EMBED_NAMES;SOURCES;LIBS" ${ARGN})
  foreach(required DEFINITION TAGS NAMESPACE RESOURCES_SOURCE)
    if(NOT A_${required})
      message(FATAL_ERROR "nrv_add_module(${name}): ${required} is required")
    endif()
  endforeach()
  if(NOT A_BANK_SOURCE AND NOT A_BANK)
    message(FATAL_ERROR "nrv_add_module(${name}): give BANK_SOURCE or BANK")
  endif()
  set(gen "${CMAKE_CURRENT_BINARY_DIR}/generated")
  # The framework's shared definition sources, which a module's sources may
  # <include>: a change of any of them compiles the module's sources again.
  file(GLOB sharedSources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/libnrv/Definitions/*.xml")
  get_filename_component(definition "${A_DEFINITION}" ABSOLUTE)
  get_filename_component(tags "${A_TAGS}" ABSOLUTE)
  set(shared "${gen}/SharedData.blk")
  add_custom_command(OUTPUT "${shared}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${gen}"
    COMMAND nrvdefc --tags "${tags}" --count-prefix "${definition}" "${shared}"
    DEPENDS nrvdefc "${definition}" "${tags}" ${sharedSources}
    COMMENT "Compiling the definition data of ${name}" VERBATIM)
  set(uiFiles "")
  set(uiNames "")
  if(A_USER_INTERFACE)
    get_filename_component(uiSource "${A_USER_INTERFACE}" ABSOLUTE)
    set(uiBlock "${gen}/UserInterface.blk")
    add_custom_command(OUTPUT "${uiBlock}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${gen}"
      COMMAND nrvdefc --tags "${tags}" --count-prefix "${uiSource}" "${uiBlock}"
      DEPENDS nrvdefc "${uiSource}" "${tags}" ${sharedSources}
      COMMENT "Compiling the user interface of ${name}" VERBATIM)
    set(uiFiles "${uiBlock}")
    set(uiNames UserInterface)
  endif()
  if(A_BANK_SOURCE)
    get_filename_component(bankSource "${A_BANK_SOURCE}" ABSOLUTE)
    set(bank "${gen}/FactoryROM.cbf")
    add_custom_command(OUTPUT "${bank}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${gen}"
      COMMAND nrv_make_bank "${bankSource}" "${bank}"
      DEPENDS nrv_make_bank "${bankSource}"
      COMMENT "Generating the factory bank of ${name}" VERBATIM)
  else()
    set(bank "${A_BANK}")
  endif()
  string(TOLOWER "${name}_resources" resources)
  add_library(${resources} OBJECT "${A_RESOURCES_SOURCE}")
  target_include_directories(${resources} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${resources} PUBLIC nrv_core)
  set_target_properties(${resources} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  lmx_embed_files(${resources} NAMESPACE ${A_NAMESPACE}
    FILES "${shared}" "${bank}" ${uiFiles} ${A_EMBED} NAMES SharedData FactoryROM ${uiNames} ${A_EMBED_NAMES})
  lmx_add_vst2_module(${name}
    SOURCES ${A_SOURCES} $<TARGET_OBJECTS:${resources}> $<TARGET_OBJECTS:nrv_global_new>
    LIBS ${A_LIBS})
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  # The editors' fonts and image sets, generated at build time (tools/nrvgfx);
  # the module's start-up registers them (nrvgfx::registerGraphicsResources).
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:nrv_gfx_resources>)
  # The editor's libraries load when the editor first calls them.
  lmx_bind_lazily(${name} LIBRARIES ${LMX_LAZY_EDITOR_LIBRARIES})
endfunction()
