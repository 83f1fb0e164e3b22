# Run by cpack's External generator once it has installed the Windows program
# (CPACK_EXTERNAL_PACKAGE_SCRIPT): makes the MSI of what the zip holds, the
# version, names and time stamps from the same places as every other package.

set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(COMMAND ${CPACK_COUNTDOWN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_msi.py
                        --wixl ${CPACK_COUNTDOWN_WIXL}
                        --msibuild ${CPACK_COUNTDOWN_MSIBUILD}
                        --program ${CPACK_TEMPORARY_DIRECTORY}/countdown.exe
                        --icon ${CPACK_COUNTDOWN_ICON}
                        --version ${CPACK_COUNTDOWN_MSI_VERSION}
                        --file-version ${CPACK_COUNTDOWN_FILE_VERSION}
                        --display-version ${CPACK_PACKAGE_VERSION}
                        --name ${CPACK_COUNTDOWN_PRODUCT_NAME}
                        --publisher ${CPACK_PACKAGE_VENDOR}
                        --source-date-epoch ${CPACK_COUNTDOWN_SOURCE_DATE_EPOCH}
                        --output ${msi}
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
