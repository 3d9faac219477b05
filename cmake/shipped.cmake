# The files a translation group ships (make release), Windows builds only.
#
# tf_ship(TARGET SUBFOLDER DESCRIPTION) makes TARGET one of them:
#  - it lands in ${TF_DIST_DIR}/SUBFOLDER (SUBFOLDER "." or "proxy"), where the
#    end-to-end cases use it, so they test the very bytes that ship;
#  - it gets a version resource (cmake/version.rc.in);
#  - after the link its debug information goes to debug/NAME.debug in the
#    build folder, and the file itself is stripped and names that file
#    (.gnu_debuglink), so a crash address from a player can still be read;
#  - the link map goes to linkmap/NAME.map (what each file really contains,
#    for the third-party notices);
#  - it is listed in shipped.txt in the build folder (make release takes
#    exactly that list) and built by the target `shipped`.

set(TF_DEBUG_DIR ${CMAKE_BINARY_DIR}/debug)
set(TF_LINKMAP_DIR ${CMAKE_BINARY_DIR}/linkmap)
file(MAKE_DIRECTORY ${TF_DEBUG_DIR} ${TF_LINKMAP_DIR})
string(REPLACE "objdump" "objcopy" TF_OBJCOPY ${TF_OBJDUMP})
add_custom_target(shipped)

function(tf_ship target subfolder description)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set(TF_FILE_NAME ${name}.dll)
    set(TF_FILE_TYPE 0x2)
    # ld would choose a DLL's preferred address from a hash of the output
    # path, which differs from folder to folder; this one comes from the name.
    string(MD5 hash ${TF_FILE_NAME})
    string(SUBSTRING ${hash} 0 2 byte)
    math(EXPR slot "0x${byte}")
    if(TF_ARCH STREQUAL "x86")
      math(EXPR base "0x62000000 + ${slot} * 0x100000" OUTPUT_FORMAT HEXADECIMAL)
    else()
      math(EXPR base "0x340000000 + ${slot} * 0x1000000" OUTPUT_FORMAT HEXADECIMAL)
    endif()
    target_link_options(${target} PRIVATE -Wl,--image-base=${base})
  else()
    set(TF_FILE_NAME ${name}.exe)
    set(TF_FILE_TYPE 0x1)
  endif()
  set(TF_FILE_DESCRIPTION "${description}")

  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.obj)
  configure_file(${TF_ROOT}/cmake/version.rc.in ${rc} @ONLY)
  add_custom_command(OUTPUT ${res}
    COMMAND ${CMAKE_RC_COMPILER} --input-format=rc --output-format=coff -i ${rc} -o ${res}
    DEPENDS ${rc} VERBATIM)
  target_sources(${target} PRIVATE ${res})

  set(out ${TF_DIST_DIR}/${subfolder})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(${target} PRIVATE -Wl,-Map=${TF_LINKMAP_DIR}/${TF_FILE_NAME}.map)
  set(debug ${TF_DEBUG_DIR}/${TF_FILE_NAME}.debug)
  # objcopy stamps a PE file it writes with the time unless SOURCE_DATE_EPOCH
  # says otherwise; 0 is what the linker's --no-insert-timestamp leaves.
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${TF_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=${debug} $<TARGET_FILE:${target}>
    VERBATIM)
  add_dependencies(shipped ${target})

  if(subfolder STREQUAL ".")
    set(shipped_as ${TF_FILE_NAME})
  else()
    set(shipped_as ${subfolder}/${TF_FILE_NAME})
  endif()
  set_property(GLOBAL APPEND PROPERTY TF_SHIPPED_FILES ${shipped_as})
endfunction()

# shipped.txt, written once every folder has named its files.
function(tf_write_shipped_list)
  get_property(files GLOBAL PROPERTY TF_SHIPPED_FILES)
  list(SORT files)
  list(JOIN files "\n" text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/shipped.txt CONTENT "${text}\n" @ONLY)
endfunction()
